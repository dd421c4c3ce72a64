/*
 * Checks which program ids create a working XML document, directly or through a factory, and that
 * another id raises an engine error.
 */
#include "engine/support/XmlDom.h"

#include <gtest/gtest.h>

#include "platform/EngineError.h"

using namespace fendrake;

TEST(XmlDomTest, BothProgIdsMakeADocumentAndOthersRaise429) {
  // The lower-case id shows that letter case is ignored.
  for (const char32_t* progId : {kDomProgId30, kDomProgId40, U"msxml2.domdocument.3.0"}) {
    XmlDocument doc = CreateXmlDocument(progId);
    EXPECT_TRUE(doc.LoadXML(U"<a/>"));
    doc.setProperty(U"SelectionLanguage", U"XPath");
  }
  try {
    CreateXmlDocument(U"Msxml2.DOMDocument.6.0");
    FAIL();
  } catch (const platform::EngineError& e) {
    EXPECT_EQ(e.Number(), kErrCannotCreateObject);
  }
  platform::ProgIdFactory factory;
  RegisterXmlDom(factory);
  EXPECT_TRUE(factory.Create<XmlDocument>(kDomProgId40));
}
