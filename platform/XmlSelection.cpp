/*
 * Runs XPath selections against a libxml2 document and hands back bare node pointers.
 * SelectXmlNodes takes the thread's shared context, registers the prefixes in scope, passes the
 * UTF-8 expression through Lexer, which turns unprefixed element tests into name() tests, then
 * compiles and evaluates the outcome. Lexer only tells names from operators and copies the rest,
 * so bad syntax is left for libxml2 to reject. The context must be set up anew for each selection,
 * since it still carries the last one's node and prefixes.
 */
#include "platform/XmlSelection.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cctype>
#include <memory>

#include "platform/EngineError.h"
#include "platform/XmlChars.h"

namespace platform {
namespace {

// Bytes from 0x80 up count as name characters, so a UTF-8 name with letters beyond ASCII is taken
// as one token without being decoded.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || std::isdigit(c) || c == '.' || c == '-';
}

// Where the scan stands for the XPath lexical rule: after these tokens a
// name is a name test and "*" is the any-element test; after an operand
// they are operator names and multiplication.
struct Lexer {
  explicit Lexer(std::string_view text) : in(text) {}
  std::string_view in;
  size_t i = 0;
  // Starts true because an expression begins with an operand: in "div div div" the first and last
  // are elements, the middle one the operator.
  bool nameTestAllowed = true;
  // Set by "@", "attribute::" or "namespace::" and kept across the "::" until the next test, which
  // is then copied unchanged: "@id" stays "@id".
  bool attributeAxis = false;
  bool variable = false;
  std::string out;

  size_t SkipBlanks(size_t at) const {
    while (at < in.size() && std::isspace(static_cast<unsigned char>(in[at]))) ++at;
    return at;
  }
  bool At(size_t at, std::string_view what) const { return in.substr(at, what.size()) == what; }

  size_t NameEnd(size_t at) const {
    while (at < in.size() && IsNameChar(static_cast<unsigned char>(in[at]))) ++at;
    return at;
  }

  void Name() {
    size_t end = NameEnd(i);
    bool prefixed = false;
    // A single colon before a name or "*" belongs to the name, as in "doc:PH" or "doc:*"; a double
    // colon ends it, so "child::a" gives "child" first.
    if (end + 1 < in.size() && in[end] == ':' && in[end + 1] != ':' &&
        (in[end + 1] == '*' || IsNameStart(static_cast<unsigned char>(in[end + 1])))) {
      prefixed = true;
      end = in[end + 1] == '*' ? end + 2 : NameEnd(end + 1);
    }
    const std::string_view name = in.substr(i, end - i);
    const size_t next = SkipBlanks(end);
    const bool axis = At(next, "::");
    const bool call = At(next, "(");
    if (axis) {
      attributeAxis = name == "attribute" || name == "namespace";
      out += name;
      nameTestAllowed = true;
    } else if (!nameTestAllowed && !variable) {
      out += name;  // and, or, div, mod
      nameTestAllowed = true;
    } else {
      // A predicate that follows still counts among the elements of that name: "a[2]" becomes
      // "*[name()='a'][2]". Function names and node tests such as "text()" are told by their "("
      // and stay as they are.
      const bool elementTest = !call && !variable && !prefixed && !attributeAxis;
      out += elementTest ? "*[name()='" + std::string(name) + "']" : std::string(name);
      nameTestAllowed = call;
      attributeAxis = false;
    }
    variable = false;
    i = end;
  }

  void Literal() {
    const char quote = in[i];
    size_t end = in.find(quote, i + 1);
    // A literal without its closing quote runs to the end of the text, and the compile then
    // refuses it.
    end = end == std::string_view::npos ? in.size() : end + 1;
    out += in.substr(i, end - i);
    i = end;
    nameTestAllowed = false;
  }

  void Number() {
    size_t end = i;
    while (end < in.size() && (std::isdigit(static_cast<unsigned char>(in[end])) || in[end] == '.')) ++end;
    out += in.substr(i, end - i);
    i = end;
    nameTestAllowed = false;
  }

  void Symbol() {
    static constexpr std::string_view kTwo[] = {"//", "::", "!=", "<=", ">=", ".."};
    for (std::string_view two : kTwo) {
      if (At(i, two)) {
        out += two;
        i += 2;
        nameTestAllowed = two != "..";
        return;
      }
    }
    const char c = in[i++];
    out += c;
    switch (c) {
      case '@':
        attributeAxis = true;
        nameTestAllowed = true;
        break;
      case '$':
        variable = true;
        break;
      case '*':
        nameTestAllowed = !nameTestAllowed;  // a test is an operand, a product an operator
        attributeAxis = false;
        break;
      case ')':
      case ']':
      case '.':
        nameTestAllowed = false;
        break;
      default:
        nameTestAllowed = true;
    }
  }

  std::string Run() {
    while (i < in.size()) {
      const unsigned char c = in[i];
      const bool number = std::isdigit(c) || (c == '.' && i + 1 < in.size() &&
                                              std::isdigit(static_cast<unsigned char>(in[i + 1])));
      if (std::isspace(c)) {
        out += in[i++];
      } else if (c == '\'' || c == '"') {
        Literal();
      } else if (number) {
        Number();
      } else if (IsNameStart(c)) {
        Name();
      } else {
        Symbol();
      }
    }
    return out;
  }
};

void Silent(void*, xmlErrorPtr) {}

struct ContextDeleter {
  void operator()(xmlXPathContextPtr p) const { xmlXPathFreeContext(p); }
};
struct CompDeleter {
  void operator()(xmlXPathCompExprPtr p) const { xmlXPathFreeCompExpr(p); }
};
struct ResultDeleter {
  void operator()(xmlXPathObjectPtr p) const { xmlXPathFreeObject(p); }
};

// The element whose in-scope declarations give the expression's prefixes.
xmlNodePtr ScopeElement(xmlNodePtr context) {
  if (context->type == XML_DOCUMENT_NODE) return xmlDocGetRootElement(context->doc);
  if (context->type == XML_ELEMENT_NODE) return context;
  return context->parent && context->parent->type == XML_ELEMENT_NODE ? context->parent : nullptr;
}

// A new XPath context registers every function afresh, which costs more
// than most selections: one context per thread serves every document, its
// node, document and prefixes set again for each selection.
xmlXPathContextPtr ContextFor(xmlNodePtr context) {
  thread_local std::unique_ptr<xmlXPathContext, ContextDeleter> reused(xmlXPathNewContext(nullptr));
  if (!reused) reused.reset(xmlXPathNewContext(nullptr));
  if (!reused) throw std::bad_alloc();
  xmlXPathContextPtr ctx = reused.get();
  // Prefixes left from the last selection would otherwise still resolve here, perhaps to another
  // document's namespaces.
  xmlXPathRegisteredNsCleanup(ctx);
  ctx->doc = context->doc;
  ctx->node = context;
  ctx->error = Silent;
  return ctx;
}

void RegisterPrefixes(xmlXPathContextPtr xpath, xmlNodePtr context) {
  xmlNodePtr scope = ScopeElement(context);
  if (!scope) return;
  xmlNsPtr* list = xmlGetNsList(context->doc, scope);
  if (!list) return;
  for (xmlNsPtr* ns = list; *ns; ++ns) {
    // In XPath 1.0 a default namespace does not apply to unprefixed names, so declarations without
    // a prefix are passed over. Only the list array is freed below; its entries belong to the
    // tree.
    if ((*ns)->prefix) xmlXPathRegisterNs(xpath, (*ns)->prefix, (*ns)->href);
  }
  xmlFree(list);
}

[[noreturn]] void Refuse(TextView xpath, const char* why) {
  // The message quotes the expression as the caller gave it, not the rewritten one.
  throw EngineError(kErrInvalidCall, T("XML"), T(why) + T(": ") + Text(xpath));
}

}  // namespace

std::string UnprefixedStepsMatchDefaultNamespace(std::string_view xpath) {
  return Lexer(xpath).Run();
}

Text XPathStringLiteral(TextView value) {
  if (value.find(U'"') == TextView::npos) return U"\"" + Text(value) + U"\"";
  if (value.find(U'\'') == TextView::npos) return U"'" + Text(value) + U"'";
  Text out = U"concat(";
  size_t start = 0;
  // XPath 1.0 has no escape for a quote inside a literal, so each double quote becomes an argument
  // of its own: a"b'c gives concat("a", '"', "b'c").
  for (size_t quote = value.find(U'"'); quote != TextView::npos; quote = value.find(U'"', start)) {
    out += U"\"" + Text(value.substr(start, quote - start)) + U"\", '\"', ";
    start = quote + 1;
  }
  return out + U"\"" + Text(value.substr(start)) + U"\")";
}

std::vector<xmlNodePtr> SelectXmlNodes(xmlNodePtr context, TextView xpath, bool firstOnly) {
  xmlXPathContextPtr ctx = ContextFor(context);
  RegisterPrefixes(ctx, context);
  const std::string expr = UnprefixedStepsMatchDefaultNamespace(ToXmlUtf8(xpath));
  std::unique_ptr<xmlXPathCompExpr, CompDeleter> comp(
      xmlXPathCtxtCompile(ctx, reinterpret_cast<const xmlChar*>(expr.c_str())));
  if (!comp) Refuse(xpath, "Invalid XPath expression");
  std::unique_ptr<xmlXPathObject, ResultDeleter> result(xmlXPathCompiledEval(comp.get(), ctx));
  if (!result) Refuse(xpath, "XPath expression failed (undeclared prefix or bad step)");
  if (result->type != XPATH_NODESET) Refuse(xpath, "XPath expression does not select nodes");
  std::vector<xmlNodePtr> nodes;
  if (xmlNodeSetPtr set = result->nodesetval) {
    for (int n = 0; n < set->nodeNr; ++n) {
      // A namespace entry is really an xmlNs structure, not a node, and is freed with the result,
      // so its pointer must not leave this function.
      if (set->nodeTab[n]->type == XML_NAMESPACE_DECL) continue;
      nodes.push_back(set->nodeTab[n]);
      if (firstOnly) break;
    }
  }
  return nodes;
}

}  // namespace platform
