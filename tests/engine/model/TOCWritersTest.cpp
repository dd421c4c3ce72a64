/*
 * Checks what a list of entries writes: the help contents (HHCString), the links (ATString) and
 * the Entry elements (AsXML and WriteXML). Most tests fill a list through AddEntry and compare the
 * output with literal text, which pins escaping, file names, icon numbers and order. Where a
 * writer hands out its text in pieces, the pieces are joined and must equal what the writer that
 * builds the whole gives. The XML tests share a fixture, and the last one also covers writing that
 * is put off until the document is written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "XMLTestSupport.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCData.h"
#include "engine/model/TOCSection.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/model/modXMLHelper.h"

namespace fendrake {
namespace {

using platform::T;

// Icon and type are set on the entry Add returns. That is the stored entry, so changes made
// through it, here or later in a test, show in what the list writes.
TOCDatumPtr AddEntry(TOCData& data, const char* key, const char* value, int32_t icon, const char* indexKey = "1_3") {
  auto entry = data.Add(T(key), T(value), T(indexKey));
  entry->IconIndex = icon;
  entry->ObjectType = kTypeProcedure;
  return entry;
}

TEST(TOCDataWriters, HHCStringOfOneEntry) {
  TOCData data;
  AddEntry(data, "a\"b", "1_3.html", 0);
  // Icon 0 comes out as image number 11, and the index key has no place in this format.
  EXPECT_EQ(data.HHCString(false, kLeadNone),
            T("<UL>\r\n"
              "<LI> <OBJECT type=\"text/sitemap\">\r\n"
              "<param name=\"Name\" value=\"a&quot;b\">\r\n"
              "<param name=\"Local\" value=\"1_3.html\">\r\n"
              "<param name=\"ImageNumber\" value=\"11\">\r\n"
              "</OBJECT>\r\n"
              "</UL>\r\n"));
}

TEST(TOCDataWriters, EmptyListsWriteNothing) {
  TOCData data;
  // Without entries not even the enclosing UL is written.
  EXPECT_EQ(data.HHCString(true, kLeadSorted), T(""));
  EXPECT_EQ(data.ATString(true, kLeadNone), T(""));
}

TEST(TOCDataWriters, TextIsEscapedAmpersandFirst) {
  // The ampersand has to be replaced before the other characters, or the one in a fresh &lt; would
  // be escaped again. Text that already looks escaped gets no exception: &quot; becomes
  // &amp;quot;. Of the two masked characters, U+E017 is dropped, while U+E005 turns into a quote
  // and is then escaped as one.
  struct Case {
    const char* key;
    const char* escaped;
  } cases[] = {
      {"plain", "plain"},
      {"a<b", "a&lt;b"},
      {"R&D's \"x\"", "R&amp;D&#39;s &quot;x&quot;"},
      {"&quot;", "&amp;quot;"},
      // A name read from masked SQL: a run-time mark and a masked quote.
      {"\xEE\x80\x97QUOTENAME on dbo.\xEE\x80\x85W", "QUOTENAME on dbo.&#39;W"},
      // Characters of two, three and four bytes pass as they are; ">" stays.
      {"\xC3\xA9t\xC3\xA9 > \xE6\x97\xA5 \xF0\x9F\x98\x80&", "\xC3\xA9t\xC3\xA9 > \xE6\x97\xA5 \xF0\x9F\x98\x80&amp;"},
  };
  for (const auto& c : cases) {
    TOCData data;
    AddEntry(data, c.key, "a:b", 5);
    const Text hhc = data.HHCString(false, kLeadNone);
    EXPECT_NE(hhc.find(T("value=\"") + T(c.escaped) + T("\">")), Text::npos) << c.key;
    // An unsafe file name goes as its hexadecimal form.
    EXPECT_NE(hhc.find(T("<param name=\"Local\" value=\"613A62\">")), Text::npos);
    // The colon forces the hexadecimal form here too: a is 61, the colon 3A, b 62.
    EXPECT_EQ(data.ATString(false, kLeadNone),
              T("<a class='clsSectionLink' href=\"613A62\">") + T(c.escaped) + T("</a><br/>"))
        << c.key;
  }
}

// The help contents turn control characters into blanks; a file name
// beyond ASCII is written as it is unless it holds a character a file name
// cannot carry, and then as its hexadecimal form.
TEST(TOCDataWriters, HelpContentsBlankControlsAndEncodeUnsafeFiles) {
  // The first key is split into several literals because b and c are hexadecimal digits and would
  // otherwise be read as part of the escape before them. In the encoded files, U+00E9 takes two
  // digits, so the first is E9 3A 31. U+65E5 takes eight, 000065E5, followed by 23 for the #.
  struct Case {
    const char* key;
    const char* file;
    const char* name;
    const char* local;
  } cases[] = {
      {"a\x01" "b\x7F" "c", "1_3.html", "a b c", "1_3.html"},
      {"\xC3\xA9", "\xC3\xA9t\xC3\xA9.html", "\xC3\xA9", "\xC3\xA9t\xC3\xA9.html"},
      {"x", "\xC3\xA9:1", "x", "E93A31"},
      {"x", "\xE6\x97\xA5#", "x", "000065E523"},
  };
  for (const auto& c : cases) {
    TOCData data;
    AddEntry(data, c.key, c.file, 0);
    const Text hhc = data.HHCString(false, kLeadNone);
    EXPECT_NE(hhc.find(T("<param name=\"Name\" value=\"") + T(c.name) + T("\">")), Text::npos) << c.key;
    EXPECT_NE(hhc.find(T("<param name=\"Local\" value=\"") + T(c.local) + T("\">")), Text::npos) << c.file;
  }
}

TEST(TOCDataWriters, ATStringFollowsTheSort) {
  TOCData data;
  AddEntry(data, "b", "b.html", 1);
  AddEntry(data, "a", "a.html", 1);
  EXPECT_EQ(data.ATString(true, kLeadNone),
            T("<a class='clsSectionLink' href=\"a.html\">a</a><br/><a class='clsSectionLink' href=\"b.html\">b</a><br/>"));
  // The first 40 characters are exactly the opening tag of the first link, enough to show that b,
  // added first, leads when no sort is asked for.
  EXPECT_EQ(data.ATString(false, kLeadNone).substr(0, 40), T("<a class='clsSectionLink' href=\"b.html\">"));
}

TEST(TOCDataWriters, LongKeysAndValues) {
  TOCData data;
  const Text key(5000, U'k');
  const Text value(300000, U'v');
  auto entry = data.Add(key, value, T("1_1"));
  // Sorts ahead of the long key, so the long entry is the last member of the sorted copy read
  // below.
  data.Add(T("a"), T("a.html"), T("1_2"));
  const Text hhc = data.HHCString(true, kLeadNone);
  EXPECT_NE(hhc.find(key), Text::npos);
  EXPECT_NE(hhc.find(value), Text::npos);
  EXPECT_EQ(data.SortByKey(enumSortOrder::eAscending, kLeadNone)->Members().back()->Value().size(), value.size());
}

// The sorted entries read as those of a sorted copy: keys and files
// trimmed, one entry per trimmed key (the later one, standing last), in
// every case where the stored entries carry blanks the copy takes off.
TEST(TOCDataWriters, SortedEntriesAsTheSortedCopyHasThem) {
  struct Stored {
    const char* key;
    const char* value;
  };
  // In the third case " b" and "b" are stored as two entries. Trimming makes their keys equal, so
  // the later one with 2.html remains, and a sorts before it. In the fourth, B and b are distinct
  // keys but equal for the sort, so they keep their stored order.
  struct Case {
    std::vector<Stored> stored;
    bool caseSensitive;
    const char* links;
  } cases[] = {
      {{{"b", "b.html"}, {"a", "a.html"}}, false,
       "<a class='clsSectionLink' href=\"a.html\">a</a><br/><a class='clsSectionLink' href=\"b.html\">b</a><br/>"},
      {{{"b", " b.html "}, {"a", "a.html"}}, false,
       "<a class='clsSectionLink' href=\"a.html\">a</a><br/><a class='clsSectionLink' href=\"b.html\">b</a><br/>"},
      {{{" b", "1.html"}, {"b", "2.html"}, {"a", "a.html"}}, false,
       "<a class='clsSectionLink' href=\"a.html\">a</a><br/><a class='clsSectionLink' href=\"2.html\">b</a><br/>"},
      {{{"B", "1.html"}, {"b", "2.html"}}, true,
       "<a class='clsSectionLink' href=\"1.html\">B</a><br/><a class='clsSectionLink' href=\"2.html\">b</a><br/>"},
  };
  for (const auto& c : cases) {
    TOCData data;
    data.SetCaseSensitive(c.caseSensitive);
    for (const auto& stored : c.stored) {
      auto datum = std::make_shared<TOCDatum>();
      datum->SetTexts(stored.key, stored.value, {});
      // AddDatum keeps the texts as given, where Add would trim key and value. Only so do the
      // blanks reach the writer.
      data.AddDatum(datum);
    }
    EXPECT_EQ(data.ATString(true, kLeadNone), T(c.links)) << c.links;
    Text written;
    data.WriteATString(true, kLeadNone, [&](TextView link) { written += link; });
    EXPECT_EQ(written, T(c.links));
  }
}

TEST(TOCDataWriters, TrimmedEntriesAreSortedWithoutCopies) {
  TOCData data;
  auto b = AddEntry(data, "b", "b.html", 1);
  auto a = AddEntry(data, "a", "a.html", 1);
  const auto sorted = data.Entries(true, kLeadNone);
  ASSERT_EQ(sorted.size(), 2u);
  // Compares pointers, not texts: with nothing to trim, the sorted result holds the stored entries
  // themselves, so a change made through it would change the list.
  EXPECT_EQ(sorted[0], a);
  EXPECT_EQ(sorted[1], b);
}

class TOCDataXML : public testing::XMLTest {};

TEST_F(TOCDataXML, IconsAndAttributes) {
  // Icons 1 to 41 are written as they are. Outside that range, as with 0, 42 and -1, the help
  // contents fall back to 11 and the XML leaves the icon attribute out.
  struct Case {
    int32_t icon;
    const char* hhc;
    const char* xml;
  } cases[] = {
      {0, "value=\"11\"", "<Entry name=\"e\" type=\"1\" file=\"e.html\" IndexKey=\"1_3\" FixedContent=\"False\"/>"},
      {42, "value=\"11\"", "<Entry name=\"e\" type=\"1\" file=\"e.html\" IndexKey=\"1_3\" FixedContent=\"False\"/>"},
      {-1, "value=\"11\"", "<Entry name=\"e\" type=\"1\" file=\"e.html\" IndexKey=\"1_3\" FixedContent=\"False\"/>"},
      {41, "value=\"41\"", "<Entry name=\"e\" type=\"1\" icon=\"41\" file=\"e.html\" IndexKey=\"1_3\" FixedContent=\"False\"/>"},
  };
  for (const auto& c : cases) {
    ResetXMLContext();
    TOCData data;
    // Add keeps the blanks around an index key, so it is the XML writer that has to take them off.
    AddEntry(data, "e", "e.html", c.icon, " 1_3 ");
    EXPECT_NE(data.HHCString(false, kLeadNone).find(T("<param name=\"ImageNumber\" ") + T(c.hhc)), Text::npos) << c.icon;
    XmlDocument document = GetDocument(false);
    XmlNode root = document.appendChild(document.createElement(T("Objects")));
    data.AsXML(false, kLeadNone, root);
    EXPECT_EQ(platform::ToUtf8(root.xml()), std::string("<Objects>") + c.xml + "</Objects>") << c.icon;
  }
}

TEST_F(TOCDataXML, SortedEntriesWithFixedContent) {
  TOCData data;
  AddEntry(data, "b", "b.html", 1);
  auto fixed = AddEntry(data, "z", "z.html", 1);
  fixed->FixedContent = true;
  fixed->ObjectType = kTypeFixedContent;
  XmlDocument document = GetDocument(false);
  XmlNode root = document.appendChild(document.createElement(T("toc")));
  // By key z would follow b. It comes first because fixed content is asked to lead.
  data.AsXML(true, kLeadUnsorted, root);
  EXPECT_EQ(platform::ToUtf8(root.xml()),
            "<toc><Entry name=\"z\" type=\"8\" icon=\"1\" file=\"z.html\" IndexKey=\"1_3\" FixedContent=\"True\"/>"
            "<Entry name=\"b\" type=\"1\" icon=\"1\" file=\"b.html\" IndexKey=\"1_3\" FixedContent=\"False\"/></toc>");
}

// Written as the document is written, block by block, a long list gives the
// bytes the document would hold; in a deferring document it waits for that.
TEST_F(TOCDataXML, LongListsAreWrittenInBlocksAsTheDocumentHoldsThem) {
  auto data = std::make_shared<TOCData>();
  // Counting down keeps the stored order apart from the sorted one, and k % 3 mixes entries
  // without an icon attribute (0) with entries that have one (1 and 2).
  for (int k = 1300; k > 0; --k) AddEntry(*data, ("e\u00e9 & <" + std::to_string(k) + ">").c_str(), "e.html", k % 3);
  // Every character an entry's texts can hold, and icons beyond the own ones.
  std::string odd = "\t\n\r\"'&<>\x01\x1f\x7f \u20ac\ue017\U0001F600\uffff";
  AddEntry(*data, odd.c_str(), (odd + ".html").c_str(), 41, ("  " + odd + "  ").c_str())->FixedContent = true;
  // Empty key and file, an index key that trims to nothing and a negative type: both ways of
  // writing must treat these alike.
  AddEntry(*data, "", "", 42, " ")->ObjectType = -3;
  AddEntry(*data, "a  b", "f i.html", -1, "\t1_3\t");
  // The yardstick: the entries are built as nodes by AsXML and then turned into text. The checks
  // below compare the two ways with each other, not with literal text.
  const auto built = [&](bool sort, int32_t lead) {
    XmlNode root = GetDocument(false).createElement(T("content"));
    data->AsXML(sort, lead, root);
    return testing::ChildrenAsTheDocumentHoldsThem(root);
  };
  for (const bool sort : {false, true}) {
    std::string written;
    // A piece is a view, so it is appended at once and not kept. How the text is divided into
    // pieces is not checked.
    data->WriteXML(sort, kLeadNone, [&](std::string_view piece) { written.append(piece); });
    EXPECT_EQ(written, built(sort, kLeadNone)) << sort;
  }
  XmlNode root = GetDocument(false).createElement(T("content"));
  DeferredContents deferred;
  {
    // Deferring lasts as long as this scope object. The contents are declared outside the block
    // because they are needed after it ends.
    DeferredContentsScope scope(deferred);
    AppendEntriesXML(data, true, kLeadNone, root);
  }
  // No nodes were made, so the entries in the bytes below can only come from the deferred
  // contents, which Write puts between the tags of root.
  EXPECT_TRUE(root.childNodes().empty());
  std::string bytes;
  deferred.Write(root, [&](std::string_view piece) { bytes.append(piece); });
  EXPECT_EQ(bytes, "<content>" + built(true, kLeadNone) + "</content>");
}

}  // namespace
}  // namespace fendrake
