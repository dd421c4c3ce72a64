// XSLT 1.0 (with EXSLT) for the document object. The source is copied
// before the transformation because xsl:strip-space edits the tree it works
// on, and nodes of the source may be held by handles. Style sheets may read
// files but never write files or reach the network.
#include <libexslt/exslt.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/EngineError.h"
#include "platform/XmlDocument.h"
#include "platform/XmlQuiet.h"
#include "platform/XmlTree.h"

namespace platform {
namespace {

void Collect(void* sink, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  auto& messages = *static_cast<std::string*>(sink);
  if (messages.size() < 4096) messages += buffer;
}

[[noreturn]] void TransformFailed(std::string messages) {
  while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r')) messages.pop_back();
  throw EngineError(kErrInvalidCall, T("XML"), T("XSL transformation failed: ") + FromUtf8(messages));
}

// The source as a document of its own: the whole document, or the node's
// subtree as the root element.
xmlDocPtr SourceCopy(xmlNodePtr node) {
  if (node->type == XML_DOCUMENT_NODE) return xmlCopyDoc(node->doc, 1);
  if (node->type != XML_ELEMENT_NODE) {
    throw EngineError(kErrInvalidCall, T("XML"), T("Only a document or an element can be transformed"));
  }
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr root = xmlDocCopyNode(node, doc, 1);
  if (root) {
    xmlDocSetRootElement(doc, root);
    xmlReconciliateNs(doc, root);
  }
  return doc;
}

xsltSecurityPrefsPtr ReadOnlyPrefs() {
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  for (auto option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
  }
  return prefs;
}

struct Transformation {
  std::string messages;
  xsltStylesheetPtr style = nullptr;
  xmlDocPtr source = nullptr;
  xsltTransformContextPtr context = nullptr;
  xsltSecurityPrefsPtr prefs = nullptr;
  ~Transformation() {
    if (context) xsltFreeTransformContext(context);
    if (prefs) xsltFreeSecurityPrefs(prefs);
    if (style) xsltFreeStylesheet(style);
    xmlFreeDoc(source);
  }
};

}  // namespace

void XmlNode::transformNodeToObject(const XmlDocument& styleSheet, XmlDocument& output) const {
  xmlNodePtr node = Checked();
  static std::once_flag exslt;
  std::call_once(exslt, [] { exsltRegisterAll(); });
  QuietXml();
  Transformation t;
  xsltSetGenericErrorFunc(&t.messages, Collect);
  xmlDocPtr styleDoc = xmlCopyDoc(styleSheet.Tree()->Doc(), 1);
  t.style = styleDoc ? xsltParseStylesheetDoc(styleDoc) : nullptr;
  xsltSetGenericErrorFunc(nullptr, nullptr);
  QuietXml();
  if (!t.style) {
    xmlFreeDoc(styleDoc);  // not taken over when the parse fails
    TransformFailed(t.messages.empty() ? "the style sheet is not valid" : t.messages);
  }
  t.source = SourceCopy(node);
  t.context = xsltNewTransformContext(t.style, t.source);
  t.prefs = ReadOnlyPrefs();
  if (!t.context || !t.prefs) throw std::bad_alloc();
  xsltSetCtxtSecurityPrefs(t.prefs, t.context);
  // Documents read by document(): no network, no external entities.
  xsltSetCtxtParseOptions(t.context, XML_PARSE_NONET | XML_PARSE_NOCDATA);
  xsltSetTransformErrorFunc(t.context, &t.messages, Collect);
  xmlDocPtr result = xsltApplyStylesheetUser(t.style, t.source, nullptr, nullptr, nullptr, t.context);
  if (!result || t.context->state != XSLT_STATE_OK) {
    xmlFreeDoc(result);
    TransformFailed(t.messages);
  }
  output.ResetTree(std::make_shared<XmlTree>(result));
}

}  // namespace platform
