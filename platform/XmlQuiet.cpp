/*
 * Replaces the error handlers of libxml2 and libxslt with ones that do nothing, until another
 * handler is installed.
 */
#include "platform/XmlQuiet.h"

#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

namespace platform {
namespace {

void Silent(void*, const char*, ...) {}
void SilentStructured(void*, xmlErrorPtr) {}

}  // namespace

void QuietXml() {
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlSetStructuredErrorFunc(nullptr, SilentStructured);
  xsltSetGenericErrorFunc(nullptr, Silent);
}

}  // namespace platform
