// The edit-session run's statistics: a batch tool answers with a success envelope whatever its operations did, so
// counting envelopes would report tools and actions as reached that changed nothing.
#include "EditSessionCall.h"
#include "EditSessionReach.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	// One row of the table: a single call, the reply it got, and the whole statistics text
	// expected afterwards.
	struct FReachCase
	{
		// The call as a JSON line, parsed by FEditSessionCall::FromJsonLine.
		const TCHAR* Call;
		const TCHAR* Reply;
		/** SuccessCounts() after the one call: "key succeeded/sent" for each key of the vocabulary below. */
		const char* Counts;
		// Shown by SCOPED_TRACE when a check fails, since the rows share one loop body.
		const char* Why;
	};
}

TEST(EditSessionReachTest, ABatchToolAndItsActionsCountOnlyWhatTheBatchKept)
{
	// Keys are a tool alone or a tool and its action in lower case. The expected texts list them
	// in this order, with 0/0 for keys the call doesn't touch.
	const TArray<FString> Vocabulary = {TEXT("edit_graph"), TEXT("edit_graph add_node"), TEXT("edit_graph connect"), TEXT("manage_asset"),
		TEXT("manage_asset rename")};
	// Results pair with operations by position: in the first row [true, false] gives add_node 1/1
	// and connect 0/1, while the tool counts one call, not two operations, hence 1/1.
	const TCHAR* const Batch = TEXT(R"({"tool":"edit_graph","args":{"operations":[{"action":"add_node"},{"action":"CONNECT"}]}})");
	const FReachCase Cases[] = {
		{Batch, TEXT(R"({"success":true,"data":{"results":[{"success":true},{"success":false}]}})"),
			"edit_graph 1/1, edit_graph add_node 1/1, edit_graph connect 0/1, manage_asset 0/0, manage_asset rename 0/0",
			"one kept operation makes the tool succeed; an action is read without regard to case"},
		{Batch, TEXT(R"({"success":true,"data":{"results":[{"success":false},{"success":false}]}})"),
			"edit_graph 0/1, edit_graph add_node 0/1, edit_graph connect 0/1, manage_asset 0/0, manage_asset rename 0/0",
			"a success envelope whose operations all failed"},
		{Batch, TEXT(R"({"success":true,"data":{"rolled_back":true,"results":[{"success":true},{"success":true}]}})"),
			"edit_graph 0/1, edit_graph add_node 0/1, edit_graph connect 0/1, manage_asset 0/0, manage_asset rename 0/0",
			"operations that succeeded in a batch taken back"},
		{Batch, TEXT(R"({"success":true,"data":{"status":"rolled_back","results":[{"success":true},{"success":true}]}})"),
			"edit_graph 0/1, edit_graph add_node 0/1, edit_graph connect 0/1, manage_asset 0/0, manage_asset rename 0/0",
			"a batch taken back, said by its status"},
		{Batch, TEXT(R"({"success":false,"data":{"results":[{"success":true},{"success":true}]}})"),
			"edit_graph 0/1, edit_graph add_node 0/1, edit_graph connect 0/1, manage_asset 0/0, manage_asset rename 0/0",
			"a failed envelope"},
		{TEXT(R"({"tool":"manage_asset","args":{"action":"Rename"}})"), TEXT(R"({"success":true,"data":{}})"),
			"edit_graph 0/0, edit_graph add_node 0/0, edit_graph connect 0/0, manage_asset 1/1, manage_asset rename 1/1",
			"a call without operations counts by its envelope, manage_asset's action with it"},
		{TEXT(R"({"tool":"manage_asset","args":{"action":"rename"}})"), TEXT(R"({"success":false,"error":"no such asset"})"),
			"edit_graph 0/0, edit_graph add_node 0/0, edit_graph connect 0/0, manage_asset 0/1, manage_asset rename 0/1",
			"a failed call without operations"},
	};
	for (const FReachCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FEditSessionCall Call;
		// A line that doesn't parse ends the whole test here, whereas a count mismatch below lets
		// the remaining rows run.
		ASSERT_TRUE(FEditSessionCall::FromJsonLine(Case.Call, Call));
		// A new object for each row keeps counts from adding up; a shared one would show
		// edit_graph with 2 sent after the second row.
		FEditSessionReach Reach(Vocabulary);
		Reach.Record(Call, FEditSessionReply::Parse(Case.Reply));
		// The std::string makes this compare characters, not pointers, and the full text must
		// match, separators included.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Reach.SuccessCounts())), Case.Counts);
	}
}
