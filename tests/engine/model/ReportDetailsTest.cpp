/*
 * Checks how reports number and hold their queries, and what a copied report takes along. Each
 * report counts its own queries from 1, so queries of different reports can have the same key and
 * need the report's key beside it to be told apart. AddReport makes new report and query objects
 * that keep their indexes, while some of their lists stay shared with the originals.
 */
#include "engine/model/ReportDetails.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(ReportDetails, QueriesNumberPerReport) {
  ReportDetails reports;
  reports.Add(T("First"), {});
  ReportDetailPtr report = reports.Add(T("[Sales]"), T("monthly"));
  EXPECT_EQ(report->Name, T("Sales"));
  EXPECT_EQ(report->IndexKeyString(), T("15_2"));
  report->Add(T("One"), {});
  report->Add(T("Two"), {});
  ReportQueryDetailPtr third = report->Add(T("Three"), T("third"));
  EXPECT_EQ(third->IndexKeyString(), T("15_3"));
  EXPECT_EQ(third->HRef(), T("<a class='clsLink' href=\"15_3.html\">Three</a>"));
  EXPECT_EQ(report->Count(), 3);
  EXPECT_EQ(report->Item(T("Two"), true)->IndexKey, 2);
  EXPECT_EQ(report->Item(T("Missing"))->IndexKey, 0);
  // Local objects of two reports' third queries get different page keys.
  ReportDetailPtr other = reports.Add(T("Other"), {});
  for (const char* name : {"a", "b", "c"}) other->Add(T(name), {});
  // The first pair is the query's own key and the second its report's. Both queries are 15_3, so
  // just 15_2 against 15_3 keeps them apart.
  EXPECT_EQ(third->LocalObjectSuffix(), T("_15_3_15_2"));
  EXPECT_EQ(other->Item(T("c"))->LocalObjectSuffix(), T("_15_3_15_3"));

  // A second query of the same name replaces the first.
  report->Add(T("One"), {});
  // The replacement does not take over index 1. It gets the next number, 4, so the highest index
  // can exceed the count.
  EXPECT_EQ(report->Count(), 3);
  EXPECT_EQ(report->Item(T("One"))->IndexKey, 4);

  EXPECT_TRUE(report->ReportParameters()->CaseSensitive());
}

TEST(ReportDetails, ReportItemsByElementName) {
  ReportQueryDetail query;
  struct Case {
    const char* element;
    int32_t type;
  } cases[] = {{"Chart", eChart}, {"Textbox", eTextBox}, {"TextBox", 0}, {"Subreport", eSubReport},
               {"DataSetReference/DefaultValue", eReportParameterDefault},
               {"DataSetReference/ValidValues", eReportParameterValidValue}, {"Tablix", 0}};
  // Element names match with exact letter case: Textbox is known, TextBox gives 0. An unknown
  // element is still stored, which is why the size equals the number of cases.
  for (const auto& c : cases) {
    ReportItemPtr item = query.AddReportItem(T(c.element), T("Caption"), T("Name"));
    EXPECT_EQ(item->ItemType, c.type) << c.element;
  }
  ASSERT_EQ(query.ReportItems().size(), std::size(cases));
  EXPECT_EQ(query.ReportItems()[0]->Caption, T("Caption"));
}

TEST(ReportDetails, AddReportCopiesQueries) {
  ReportDetails current;
  ReportDetailPtr report = current.Add(T("Sales"), {});
  report->Author = T("Ann");
  report->UsesCommandTypeProc = true;
  report->DataSources()->Add(T("dbo.Orders"), {});
  ReportQueryDetailPtr query = report->Add(T("Q"), {});
  query->CommandType = 2;
  query->Pagination = T("p");
  query->Execs()->Add(T("dbo.p"), {});
  query->AddReportItem(T("Chart"), {}, T("c"));
  // This call is on the report's own list, which the copy starts without, whereas the query's
  // Execs list is shared with the copied query.
  report->Execs()->Add(T("dbo.p"), {});

  ReportDetails reference;
  ReportDetailPtr copy = reference.AddReport(report);
  EXPECT_EQ(copy->IndexKeyString(), report->IndexKeyString());
  EXPECT_EQ(copy->Author, T("Ann"));
  EXPECT_TRUE(copy->UsesCommandTypeProc);
  EXPECT_EQ(copy->DataSources(), report->DataSources());
  EXPECT_EQ(copy->Execs()->Count(), 0);
  ASSERT_EQ(copy->Count(), 1);
  ReportQueryDetailPtr copied = copy->Item(T("Q"));
  EXPECT_NE(copied, query);
  EXPECT_EQ(copied->CommandType, 2);
  EXPECT_EQ(copied->Pagination, T("p"));
  EXPECT_EQ(copied->Execs(), query->Execs());
  EXPECT_EQ(copied->ReportItems().size(), 1u);
  // Holds because both the query and its report keep their indexes in the copy.
  EXPECT_EQ(copied->LocalObjectSuffix(), query->LocalObjectSuffix());
  EXPECT_EQ(reference.AddReport(nullptr)->IndexKey, 0);

  // The later of two reports of one name remains.
  ReportDetailPtr later = current.Add(T("[Sales]"), {});
  // The brackets are stripped from the name before it is compared, so [Sales] replaces Sales.
  EXPECT_EQ(current.Count(), 1);
  EXPECT_EQ(current.Item(T("Sales"))->IndexKey, later->IndexKey);
}

TEST(ReportDetails, QueryListsAreSharedWhenSet) {
  ReportQueryDetail query;
  auto sources = std::make_shared<LinkDetails>();
  // DataSources() gives access to the held pointer itself, so a whole list can be put in place.
  // What is added through sources afterwards shows up in the query.
  query.DataSources() = sources;
  sources->Add(T("t"), {});
  EXPECT_EQ(query.DataSources()->Count(), 1);
  EXPECT_FALSE(query.Executes);
  EXPECT_EQ(query.ObjectType, kTypeReport);
}

}  // namespace
}  // namespace fendrake
