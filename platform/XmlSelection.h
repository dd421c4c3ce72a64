#pragma once
// XPath 1.0 selection as the engine's selectSingleNode and selectNodes do
// it, with one deliberate departure: report definition files put their
// elements in a default namespace, and the engine's expressions name them
// without a prefix ("/Report/DataSets/DataSet"). Here an unprefixed
// element step matches an element written without a prefix, whatever
// default namespace it is in; a prefixed step ("doc:PH") resolves its
// prefix through the declarations in scope at the context node and matches
// by namespace as usual. Transformations keep plain XPath.
#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace platform {

// The expression with every unprefixed element name test N written as
// *[name()='N'].
std::string UnprefixedStepsMatchDefaultNamespace(std::string_view xpath);

// value as an XPath string literal, for expressions built from data
// (a name holding both quote characters becomes a concat() call).
Text XPathStringLiteral(TextView value);

// The nodes that xpath selects from context, in document order (at most one
// with firstOnly). Throws EngineError for an expression that does not parse,
// names an undeclared prefix or does not give nodes.
std::vector<xmlNodePtr> SelectXmlNodes(xmlNodePtr context, TextView xpath, bool firstOnly);

}  // namespace platform
