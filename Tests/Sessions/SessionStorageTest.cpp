/*
 * Tests the session files themselves: appending entries, listing sessions with a title and
 * summary, deleting, refusing oversized files, sweeping old ones and keeping modes private. Most
 * tests run under a fixture and reach files through an id, from which GetSessionFilePath makes the
 * path, or write lines directly to set up states that appending would not produce. Listing takes
 * its title from the start of a file and its summary from the end, so several tests place lines by
 * their byte offset. Ages are set by moving a file's time stamp back, which has to come after the
 * last write to it.
 */
#include "OrlixAISessionStorage.h"

#include "OrlixAIFileUtils.h"

#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "SessionTestSupport.h"
#include "SparseFile.h"
#include "StringPrinters.h"

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Sets every field that the stored summary shows except the title, which therefore appears as
	// an empty string in the expected JSON.
	FOrlixAISessionInfo MakeSummary(const FString& SessionId)
	{
		FOrlixAISessionInfo Info;
		Info.SessionId = SessionId;
		Info.Model = TEXT("claude-test");
		Info.Blueprint = TEXT("/Game/BP_Player.BP_Player");
		Info.Status = TEXT("failed");
		Info.StopReason = TEXT("overloaded");
		// A quarter is exact in binary, so it is printed as 0.25 without a tail of digits.
		Info.CostUsd = 0.25;
		Info.TurnCount = 3;
		Info.TotalInputTokens = 1200;
		Info.TotalOutputTokens = 340;
		return Info;
	}

	// Moves the file's time stamp back by Age. The assertion inside returns from this helper only,
	// so the calling test goes on, though it is marked as failed.
	void SetAge(const FString& Path, FTimespan Age)
	{
		ASSERT_TRUE(IFileManager::Get().SetTimeStamp(*Path, FDateTime::UtcNow() - Age));
	}
}

// Appends one entry of each kind and checks the file as text, as parsed entries and by its mode.
// The session folder is not made beforehand; appending has to see to that.
TEST_F(FSessionsTest, AppendedEntriesReplayInFileOrderOneLinePerEntry)
{
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	ASSERT_TRUE(FOrlixAISessionStorage::IsValidSessionId(SessionId));
	const FString UserText = TEXT("Line one\nLine \"two\"\t— ünïcödé 🚀 \\ end");

	// The text is set as a field and not written into the JSON above, so escaping its line feed,
	// quotes, tab and backslash is left to the code under test.
	const TSharedPtr<FJsonObject> UserEntry = ParseJsonObject(TEXT(R"({"type":"user_message","uuid":"u1","timestamp":"2025-01-31T09:05:07.042Z"})"));
	UserEntry->SetStringField(TEXT("content"), UserText);
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"session_start","v":1,"model":"claude-test","system_prompt":"SYS\nmore"})")));
	FOrlixAISessionStorage::AppendEntry(SessionId, UserEntry);
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"ok"},{"type":"tool_use","id":"tc1","name":"read_blueprint","input":{}}]})")));
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"tc1","content":"boom","is_error":true}]})")));
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"error","error_code":"overloaded","message":"boom","http_status":529,"suggestions":[]})")));
	// A null entry must add nothing, not even an empty line: five entries and the summary make six
	// lines.
	FOrlixAISessionStorage::AppendEntry(SessionId, nullptr);
	FOrlixAISessionStorage::ReAppendMetadata(SessionId, MakeSummary(SessionId));

	const FString FilePath = FOrlixAISessionStorage::GetSessionFilePath(SessionId);
	// The slash operator binds before the plus, so the extension is added to the finished path.
	EXPECT_EQ(FilePath, FPaths::ConvertRelativePathToFull(Project / TEXT("Saved/OrlixAI/sessions")) / SessionId + TEXT(".jsonl"));
	TArray<FString> Lines;
	// False keeps empty pieces. The text after the last line feed then counts as a seventh, empty
	// piece, which shows that the last entry is ended as well.
	LoadText(FilePath).ParseIntoArray(Lines, TEXT("\n"), false);
	ASSERT_EQ(Lines.Num(), 7) << "six entries, each ended by one line feed";
	EXPECT_TRUE(Lines.Last().IsEmpty());

	const TArray<TSharedPtr<FJsonObject>> Entries = FOrlixAISessionStorage::LoadAllEntries(SessionId);
	// Must hold before the loop, which uses the same index for the table of six types.
	ASSERT_EQ(Entries.Num(), 6);
	const TCHAR* ExpectedTypes[] = {TEXT("session_start"), TEXT("user_message"), TEXT("assistant_message"), TEXT("tool_result_message"), TEXT("error"), TEXT("session_meta")};
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		EXPECT_EQ(Entries[Index]->GetStringField(TEXT("type")), FString(ExpectedTypes[Index]));
	}
	EXPECT_TRUE(Entries[1]->GetStringField(TEXT("content")).Equals(UserText, ESearchCase::CaseSensitive));
	// Compares the whole text of the summary, which also fixes the order of its members.
	EXPECT_EQ(FOrlixAISessionStorage::JsonToString(Entries[5]),
		FString::Printf(TEXT(R"({"type":"session_meta","session_id":"%s","title":"","model":"claude-test","blueprint":"/Game/BP_Player.BP_Player",)")
			TEXT(R"("status":"failed","stop_reason":"overloaded","cost_usd":0.25,"turn_count":3,"total_input_tokens":1200,"total_output_tokens":340})"), *SessionId));

	// Only the owner may read or write the file, and only the owner may enter the folder.
	EXPECT_EQ(FileMode(FilePath), 0600);
	EXPECT_EQ(FileMode(FOrlixAISessionStorage::GetSessionsDirectory()), 0700);
}

// Three sessions with set ages are listed beside a folder and a text file that must be left out.
// The first one checks how several summaries in a file are merged, the others check the titles.
TEST_F(FSessionsTest, ListsSessionsNewestFirstWithTitleAndLastSummary)
{
	const FString Directory = FOrlixAISessionStorage::GetSessionsDirectory();
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Directory, true));
	const FString Failed = FOrlixAISessionStorage::CreateSessionId();
	const FString Empty = FOrlixAISessionStorage::CreateSessionId();
	const FString Referenced = FOrlixAISessionStorage::CreateSessionId();
	// Two summaries: the later one has its kind in capitals and lacks the model, the blueprint,
	// the cost and the turn count. The user message after it stands for a run with no summary yet,
	// and must neither hide the status nor change the title.
	WriteLines(Directory / Failed + TEXT(".jsonl"), {
		TEXT(R"({"type":"session_start","model":"claude-test","system_prompt":"SYS"})"),
		TEXT(R"({"type":"user_message","content":"hello"})"),
		TEXT(R"({"type":"user_message","content":"second"})"),
		TEXT(R"({"type":"session_meta","model":"claude-test","blueprint":"/Game/A","status":"completed","stop_reason":"end_turn","cost_usd":1.5,"turn_count":5})"),
		TEXT(R"({"type":"SESSION_META","status":"failed","stop_reason":"overloaded","total_input_tokens":7.9})"),
		TEXT(R"({"type":"user_message","content":"a run still going"})"),
	});
	// Has neither a user message nor a summary, and its second line is not JSON; it must still be
	// listed.
	WriteLines(Directory / Empty + TEXT(".jsonl"), {TEXT(R"({"type":"session_start","model":"m"})"), TEXT("not json")});
	WriteLines(Directory / Referenced + TEXT(".jsonl"), {
		TEXT(R"({"type":"User_Message","content":"<references>\n- blueprint /Game/BP_Player.BP_Player (focused)\n</references>\n\nFix the jump"})"),
	});
	// A folder whose name ends in the session extension is not a session.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Directory / TEXT("folder.jsonl"))));
	WriteLines(Directory / TEXT("notes.txt"), {TEXT(R"({"type":"user_message","content":"not a session"})")});
	// The ages give the order Failed, Referenced, Empty, which differs from the order of writing.
	// A listing that followed creation would fail below.
	SetAge(Directory / Empty + TEXT(".jsonl"), FTimespan::FromHours(3));
	SetAge(Directory / Failed + TEXT(".jsonl"), FTimespan::FromHours(1));
	SetAge(Directory / Referenced + TEXT(".jsonl"), FTimespan::FromHours(2));

	const TArray<FOrlixAISessionInfo> Sessions = FOrlixAISessionStorage::ListSessions(50);
	ASSERT_EQ(Sessions.Num(), 3);
	EXPECT_EQ(Sessions[0].SessionId, Failed);
	EXPECT_EQ(Sessions[1].SessionId, Referenced);
	EXPECT_EQ(Sessions[2].SessionId, Empty);

	const FOrlixAISessionInfo& Info = Sessions[0];
	// The first user message gives the title, not the later ones.
	EXPECT_EQ(Info.Title, FString(TEXT("hello")));
	EXPECT_EQ(Info.Status, FString(TEXT("failed")));
	EXPECT_EQ(Info.StopReason, FString(TEXT("overloaded")));
	EXPECT_EQ(Info.Model, FString(TEXT("claude-test"))) << "a string the last summary lacks keeps the earlier one";
	EXPECT_EQ(Info.Blueprint, FString(TEXT("/Game/A")));
	// The cost is carried over from the earlier summary, as the strings are.
	EXPECT_DOUBLE_EQ(Info.CostUsd, 1.5);
	// Unlike the strings and the cost, a missing count is not carried over: the earlier summary
	// said 5.
	EXPECT_EQ(Info.TurnCount, 0) << "a count the last summary lacks is 0";
	// The stored 7.9 is cut to a whole number, not rounded to 8.
	EXPECT_EQ(Info.TotalInputTokens, 7);
	// The file was set one hour back, so its time lies within the last two hours.
	EXPECT_GT(Info.Modified, FDateTime::UtcNow() - FTimespan::FromHours(2));
	EXPECT_NE(Info.Created, FDateTime());

	// The references block in front of the message is left out of the title, and User_Message is
	// recognised despite its capitals.
	EXPECT_EQ(Sessions[1].Title, FString(TEXT("Fix the jump")));
	EXPECT_EQ(Sessions[2].Title, FString(TEXT("(empty session)")));
	EXPECT_TRUE(Sessions[2].Status.IsEmpty());

	// The limit is applied after sorting, so the oldest session is the one left out.
	const TArray<FOrlixAISessionInfo> Newest = FOrlixAISessionStorage::ListSessions(2);
	ASSERT_EQ(Newest.Num(), 2);
	EXPECT_EQ(Newest[1].SessionId, Referenced);
	// A limit of zero or less gives an empty list.
	EXPECT_TRUE(FOrlixAISessionStorage::ListSessions(0).IsEmpty());
	EXPECT_TRUE(FOrlixAISessionStorage::ListSessions(-1).IsEmpty());
}

// A project without stored sessions has no folder, and both listing and sweeping must accept that.
TEST_F(FSessionsTest, ListingWithoutSessionsFolderIsEmpty)
{
	EXPECT_TRUE(FOrlixAISessionStorage::ListSessions(50).IsEmpty());
	const FOrlixAISessionStorage::FSweepResult Result = FOrlixAISessionStorage::SweepExpiredSessions(FOrlixAISessionStorage::GetSessionsDirectory(), 30);
	// One sum checks all three counts, as none of them should go below zero.
	EXPECT_EQ(Result.Deleted + Result.Kept + Result.Rechmodded, 0);
}

// Works on plain strings, so it needs no fixture. A block is removed only if it opens the text and
// is closed by a lower-case tag; the white space after it goes too, so "</references> go" leaves
// "go". In all other cases the text stays as it was.
TEST(FSessionTitleTest, StripsOnlyALeadingReferencesBlock)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("<references>\n- blueprint /Game/BP_Player.BP_Player (focused)\n</references>\n\nFix the jump"), TEXT("Fix the jump"), "one reference"},
		{TEXT("<references>\n- blueprint /Game/A.A\n- material /Game/M.M\n</references>\n\nDo the thing"), TEXT("Do the thing"), "two references"},
		{TEXT("<REFERENCES>\n- x\n</references> go"), TEXT("go"), "the opening tag ignores case"},
		{TEXT("<references>\n- x\n</REFERENCES>\n\nkeep"), TEXT("<references>\n- x\n</REFERENCES>\n\nkeep"), "the closing tag is lower case only"},
		{TEXT("Why does <references> show up in my title?"), TEXT("Why does <references> show up in my title?"), "not at the start"},
		{TEXT("<references> never closed"), TEXT("<references> never closed"), "no closing tag"},
		{TEXT("hello"), TEXT("hello"), "no block"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A copy, because the function changes its argument in place.
		FString Text = Case.Text;
		FOrlixAISessionStorage::StripLeadingReferencesBlock(Text);
		// Case has to count here: one of the cases is about nothing but the letter case of the
		// closing tag.
		EXPECT_TRUE(Text.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
	}
}

// Passes bytes straight to ExtractFirstPrompt, without a file. The limit is 200 characters, and a
// longer text gets three dots after the cut.
TEST(FSessionTitleTest, TitleIsTheFirstUserMessageCutAt200Characters)
{
	const auto TitleOf = [](const FString& Content)
	{
		const TSharedPtr<FJsonObject> Entry = ParseJsonObject(TEXT(R"({"type":"user_message"})"));
		Entry->SetStringField(TEXT("content"), Content);
		// A session_start line ended by CR LF comes first, so the search has to go past a line of
		// another kind and accept both sorts of line end.
		return FOrlixAISessionStorage::ExtractFirstPrompt(ToUtf8(TEXT("{\"type\":\"session_start\"}\r\n") + FOrlixAISessionStorage::JsonToString(Entry) + TEXT("\n")));
	};
	EXPECT_EQ(TitleOf(FString::ChrN(200, TEXT('a'))), FString::ChrN(200, TEXT('a')));
	// One character over the limit: 200 are kept and the dots are added, which gives 203 in all. A
	// text of exactly 200 gets no dots.
	EXPECT_EQ(TitleOf(FString::ChrN(201, TEXT('a'))), FString::ChrN(200, TEXT('a')) + TEXT("..."));
	EXPECT_EQ(TitleOf(FString::ChrN(201, TEXT('a'))).Len(), 203);
	EXPECT_EQ(TitleOf(TEXT("Ünïcödé — 🚀")), FString(TEXT("Ünïcödé — 🚀")));
	// The content is unescaped for the title, and the last line needs no line break.
	EXPECT_EQ(FOrlixAISessionStorage::ExtractFirstPrompt(ToUtf8(TEXT(R"({"type":"USER_MESSAGE","content":"\u0068i"})"))), FString(TEXT("hi")));
	// The kind is compared after its escapes are resolved, so a search of the raw bytes for
	// user_message would not be enough.
	EXPECT_EQ(FOrlixAISessionStorage::ExtractFirstPrompt(ToUtf8(TEXT(R"({"type":"user_\u006Dessage","content":"escaped kind"})"))), FString(TEXT("escaped kind")));
	// The word user_message stands in the content here, not in the type, so the entry must not
	// give a title.
	EXPECT_TRUE(FOrlixAISessionStorage::ExtractFirstPrompt(ToUtf8(TEXT(R"({"type":"assistant_message","content":"user_message"})"))).IsEmpty());
}

// Shows where the two windows of a listing end: what lies between them is not used, even if it
// would give a title or a status.
TEST_F(FSessionsTest, ListingReadsOnlyTheFirstAndLast64KiB)
{
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	const FString FilePath = FOrlixAISessionStorage::GetSessionsDirectory() / SessionId + TEXT(".jsonl");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FOrlixAISessionStorage::GetSessionsDirectory(), true));
	// A long first line pushes the user message past the head; the summary in the middle is beyond the tail.
	const FString LongPrompt = FString::ChrN(70000, TEXT('s'));
	// Each of the two 70000-character lines is longer than a 65536-byte window. The head ends
	// inside the first line, and the tail starts inside the fourth, so the user message and the
	// aborted summary fall outside both.
	WriteLines(FilePath, {
		FString::Printf(TEXT(R"({"type":"session_start","system_prompt":"%s"})"), *LongPrompt),
		TEXT(R"({"type":"user_message","content":"too late for the title"})"),
		TEXT(R"({"type":"session_meta","status":"aborted","turn_count":9})"),
		FString::Printf(TEXT(R"({"type":"token_stats","padding":"%s"})"), *LongPrompt),
		TEXT(R"({"type":"session_meta","status":"completed","turn_count":2})"),
	});

	const TArray<FOrlixAISessionInfo> Sessions = FOrlixAISessionStorage::ListSessions(50);
	ASSERT_EQ(Sessions.Num(), 1);
	// A user message exists, but beyond the head, so the session is titled as if it had none.
	EXPECT_EQ(Sessions[0].Title, FString(TEXT("(empty session)")));
	EXPECT_EQ(Sessions[0].Status, FString(TEXT("completed")));
	EXPECT_EQ(Sessions[0].TurnCount, 2);

	// The raw tail starts in the middle of the padded line. Only whole lines are returned, so the
	// text begins with the last summary.
	const FString Tail = FromUtf8(FOrlixAISessionStorage::ReadTail(FilePath, 65536));
	EXPECT_TRUE(Tail.StartsWith(TEXT("{\"type\":\"session_meta\",\"status\":\"completed\""))) << "the line cut at the tail's start is dropped";
	// ReadHead returns exactly the bytes asked for and does not trim to whole lines: these are the
	// first 16.
	EXPECT_EQ(FromUtf8(FOrlixAISessionStorage::ReadHead(FilePath, 16)), FString(TEXT("{\"type\":\"session")));
	// A missing file gives empty bytes.
	EXPECT_TRUE(FOrlixAISessionStorage::ReadHead(FilePath + TEXT(".missing"), 16).IsEmpty());
}

TEST_F(FSessionsTest, ListingGivesWhatTheWholeFirstAndLast64KiBGive)
{
	// Files whose lines end or cross around 8, 16 and 64 KiB from either end, where the listing may
	// split its reads: each must list as the whole first and last 64 KiB read at once give.
	const auto Padded = [](const char* Type, size_t Length, const std::string& Members = "", const std::string& LineEnd = "\n")
	{
		// Length is the full line with its break, so the lengths in the table add up to file
		// offsets. It must be at least the size of head and tail together, because the padding is
		// an unsigned difference.
		const std::string Head = std::string(R"({"type":")") + Type + "\"" + Members + R"(,"pad":")";
		const std::string Tail = "\"}" + LineEnd;
		return Head + std::string(Length - Head.size() - Tail.size(), 'p') + Tail;
	};
	// A summary with every field that is compared below, while Status holds one field only. A file
	// with both shows whether the fields missing from the later one are found in the earlier one.
	const std::string Summary = R"(,"model":"m1","blueprint":"/Game/B","status":"completed","stop_reason":"end_turn","cost_usd":1.5,"turn_count":4,"total_input_tokens":10,"total_output_tokens":2)";
	const std::string Status = R"(,"status":"failed")";
	const std::string User = R"(,"content":"the title")";
	struct FCase
	{
		std::string Text;
		const char* Title;
		const char* Status;
		const char* Why;
	};
	// Offsets follow from adding the lengths. A first line of 16385 with CR LF has its CR at 16383
	// and its LF at 16384, on either side of 16 KiB. With 65236 and 301 the closing brace is byte
	// 65535, the last one in the head, and only the line feed lies outside, so the message still
	// counts. From the end, 1000 and 7800 make 8800 bytes, so the last 8192 start at 608, inside
	// the summary. With 2000, 64000 and 100 the last 65536 start at 564, so that summary is cut
	// and its fields stay empty.
	const FCase Cases[] = {
		{Padded("session_start", 16000) + Padded("user_message", 1000, User), "the title", "", "the first user message crosses 16 KiB"},
		{Padded("session_start", 16384) + Padded("user_message", 200, User), "the title", "", "a line ends on the last byte of 16 KiB"},
		{Padded("session_start", 16385, "", "\r\n") + Padded("user_message", 200, User, "\r\n"), "the title", "", "a CR LF split at 16 KiB"},
		{Padded("session_start", 65236) + Padded("user_message", 301, User), "the title", "", "the first user message ends on the last byte of 64 KiB"},
		{Padded("session_start", 65300) + Padded("user_message", 1000, User), "(empty session)", "", "the first user message crosses 64 KiB"},
		{[&] { std::string Text; for (int32 Index = 0; Index < 40; ++Index) { Text += Padded("token_stats", 1000); } return Text + Padded("user_message", 300, User); }(),
			"the title", "", "many lines before the first user message"},
		{Padded("session_meta", 400, Summary) + Padded("token_stats", 20000) + Padded("session_meta", 100, Status), "(empty session)", "failed",
			"the last summary lacks fields an earlier one beyond 8 KiB has"},
		{Padded("session_meta", 400, Summary) + Padded("session_meta", 9000, Status), "(empty session)", "failed", "the last line is longer than 8 KiB"},
		{Padded("session_meta", 1000, Summary) + Padded("token_stats", 7800), "(empty session)", "completed", "the only summary crosses 8 KiB from the end"},
		{Padded("session_meta", 1000, Summary) + Padded("token_stats", 7000, "", "\r\n") + Padded("session_meta", 100, Status, "\r\n"), "(empty session)", "failed",
			"a summary crossing 8 KiB from the end completes a later one, CR LF lines"},
		{Padded("session_meta", 2000, Summary) + Padded("token_stats", 64000) + Padded("session_meta", 100, Status), "(empty session)", "failed",
			"the first 64 KiB from the end start inside a summary"},
		{Padded("user_message", 300, User) + Padded("token_stats", 70000), "the title", "", "no summary in a long file"},
		{Padded("user_message", 300, User) + Padded("session_meta", 400, Summary), "the title", "completed", "a file under 8 KiB"},
	};
	const FString Directory = FOrlixAISessionStorage::GetSessionsDirectory();
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Directory, true));
	TArray<FString> SessionIds;
	for (const FCase& Case : Cases)
	{
		SessionIds.Add(FOrlixAISessionStorage::CreateSessionId());
		// Saved as bytes, so no conversion or added line break can shift the offsets.
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArrayView<const uint8>(reinterpret_cast<const uint8*>(Case.Text.data()), static_cast<int32>(Case.Text.size())),
			*FOrlixAISessionStorage::GetSessionFilePath(SessionIds.Last())));
	}

	// The limit is above the number of cases, so none is cut off.
	const TArray<FOrlixAISessionInfo> Sessions = FOrlixAISessionStorage::ListSessions(100);
	ASSERT_EQ(Sessions.Num(), static_cast<int32>(UE_ARRAY_COUNT(Cases)));
	for (int32 Index = 0; Index < SessionIds.Num(); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Why);
		// Found by id, because files written one after another have nearly the same time and their
		// order in the list is not what is tested.
		const FOrlixAISessionInfo* Info = Sessions.FindByPredicate([&](const FOrlixAISessionInfo& Listed) { return Listed.SessionId == SessionIds[Index]; });
		ASSERT_NE(Info, nullptr);
		const FString FilePath = FOrlixAISessionStorage::GetSessionFilePath(SessionIds[Index]);
		// The reference reads the full 64 KiB in one go and uses the same two extraction
		// functions, so any difference comes from how the listing splits its reads.
		const FString WholeTitle = FOrlixAISessionStorage::ExtractFirstPrompt(FOrlixAISessionStorage::ReadHead(FilePath, 65536));
		// Starts with default values, so fields found in no summary stay at their defaults in the
		// reference as well.
		FOrlixAISessionInfo Whole;
		FOrlixAISessionStorage::ExtractTailMetadata(FOrlixAISessionStorage::ReadTail(FilePath, 65536), Whole);

		EXPECT_EQ(Info->Title, WholeTitle.IsEmpty() ? FString(TEXT("(empty session)")) : WholeTitle);
		// The title and the status are also checked against the table, since comparing with the
		// reference alone would pass if both were wrong in the same way.
		EXPECT_EQ(Info->Title, FString(UTF8_TO_TCHAR(Cases[Index].Title)));
		EXPECT_EQ(Info->Status, FString(UTF8_TO_TCHAR(Cases[Index].Status)));
		EXPECT_EQ(Info->Status, Whole.Status);
		EXPECT_EQ(Info->Model, Whole.Model);
		EXPECT_EQ(Info->Blueprint, Whole.Blueprint);
		EXPECT_EQ(Info->StopReason, Whole.StopReason);
		// Exact equality is right for the cost, as both values are read from the same text.
		EXPECT_EQ(Info->CostUsd, Whole.CostUsd);
		EXPECT_EQ(Info->TurnCount, Whole.TurnCount);
		EXPECT_EQ(Info->TotalInputTokens, Whole.TotalInputTokens);
		EXPECT_EQ(Info->TotalOutputTokens, Whole.TotalOutputTokens);
	}
}

// The entry is appended first and the file checked for, so the deletion has something to remove.
TEST_F(FSessionsTest, DeleteSessionRemovesItsFile)
{
	FLogCapture Log;
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"user_message","content":"hello"})")));
	ASSERT_TRUE(IFileManager::Get().FileExists(*FOrlixAISessionStorage::GetSessionFilePath(SessionId)));

	EXPECT_TRUE(FOrlixAISessionStorage::DeleteSession(SessionId));
	EXPECT_FALSE(IFileManager::Get().FileExists(*FOrlixAISessionStorage::GetSessionFilePath(SessionId)));
	// After the deletion the id is still valid but has no file, so loading gives nothing.
	EXPECT_TRUE(FOrlixAISessionStorage::LoadAllEntries(SessionId).IsEmpty());
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Deleted session: ") + SessionId), 1);
}

// The size decides before the content is read. The refusal must be told apart from a file that is
// missing, both in the log and in DescribeLoadRefusal.
TEST_F(FSessionsTest, ASessionTooLargeToLoadIsReportedAndLoadsAsNothing)
{
	struct FCase
	{
		int64 Size;
		const char* Why;
	};
	// The second case sits one byte above the limit, which pins the comparison itself and not just
	// its rough size.
	const FCase Cases[] = {
		{OneAndAHalfGiB, "a file of gigabytes"},
		{FOrlixAISessionStorage::MaxLoadableFileBytes + 1, "one byte over the cap"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
		// A sparse file has the wanted length without its content having to be written.
		ASSERT_TRUE(MakeSparseFile(FOrlixAISessionStorage::GetSessionFilePath(SessionId), Case.Size));
		const FString Expected = FString::Printf(TEXT("Session %s is not loaded: its file is %lld bytes, more than the 256 MiB a session file may hold to be loaded"),
			*SessionId, Case.Size);
		// Gives the reason as text, so that a caller can show it without trying to load.
		EXPECT_EQ(FOrlixAISessionStorage::DescribeLoadRefusal(SessionId), Expected);

		// Opened after the call above, so the count covers the two loads only.
		FLogCapture Log;
		EXPECT_TRUE(FOrlixAISessionStorage::LoadAllEntries(SessionId).IsEmpty());
		EXPECT_TRUE(FOrlixAISessionStorage::LoadMessages(SessionId).IsEmpty());
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Expected), 2) << "each load says why, once";
		// The refusal replaces the general load failure and is not logged in addition to it.
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to load session file")), 0);
	}

	// The opposite case: an ordinary file gives an empty reason and loads.
	const FString Small = FOrlixAISessionStorage::CreateSessionId();
	FOrlixAISessionStorage::AppendEntry(Small, ParseJsonObject(TEXT(R"({"type":"user_message","content":"hello"})")));
	EXPECT_TRUE(FOrlixAISessionStorage::DescribeLoadRefusal(Small).IsEmpty());
	EXPECT_TRUE(FOrlixAISessionStorage::DescribeLoadRefusal(FOrlixAISessionStorage::CreateSessionId()).IsEmpty()) << "no file, nothing refused";
	EXPECT_EQ(FOrlixAISessionStorage::LoadAllEntries(Small).Num(), 1);
}

// Goes through the functions that take an id with texts that are not ids. Each must refuse before
// a path is made, so nothing outside the folder is read, written or deleted.
TEST_F(FSessionsTest, TextsThatAreNotSessionIdsNeverBecomePaths)
{
	const FString SessionsDirectory = FOrlixAISessionStorage::GetSessionsDirectory();
	// Lies one level above the sessions folder, just where the id "../outside" would lead once the
	// extension is added.
	const FString OutsideFile = FPaths::GetPath(SessionsDirectory) / TEXT("outside.jsonl");
	WriteLines(OutsideFile, {TEXT(R"({"type":"user_message","content":"secret"})")});
	const FString ValidId = FOrlixAISessionStorage::CreateSessionId();

	struct FCase
	{
		FString Id;
		const char* Why;
	};
	// A valid id has 36 characters, lower-case hexadecimal digits with hyphens. Several cases
	// change a real id in one respect only, so each shows that one rule is enforced by itself.
	const FCase Cases[] = {
		{TEXT("../outside"), "climbs out of the folder"},
		{TEXT(".."), "parent folder"},
		{TEXT("a/b"), "path separator"},
		{TEXT("/etc/passwd"), "absolute path"},
		{TEXT(""), "empty"},
		{ValidId.ToUpper(), "upper-case digits"},
		{ValidId + TEXT(".jsonl"), "with the extension"},
		{ValidId.LeftChop(1), "35 characters"},
		{ValidId.LeftChop(1) + TEXT("g"), "not hexadecimal"},
		{ValidId.Replace(TEXT("-"), TEXT("/")), "separators in place of hyphens"},
		{ValidId.Replace(TEXT("-"), TEXT("")), "digits without hyphens"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLogCapture Log;
		EXPECT_FALSE(FOrlixAISessionStorage::IsValidSessionId(Case.Id));
		// An empty path is the sign of a refused id.
		EXPECT_TRUE(FOrlixAISessionStorage::GetSessionFilePath(Case.Id).IsEmpty());
		FOrlixAISessionStorage::AppendEntry(Case.Id, ParseJsonObject(TEXT(R"({"type":"user_message","content":"x"})")));
		FOrlixAISessionStorage::ReAppendMetadata(Case.Id, FOrlixAISessionInfo());
		EXPECT_TRUE(FOrlixAISessionStorage::LoadAllEntries(Case.Id).IsEmpty());
		EXPECT_TRUE(FOrlixAISessionStorage::LoadMessages(Case.Id).IsEmpty());
		EXPECT_FALSE(FOrlixAISessionStorage::DeleteSession(Case.Id));
		// Six is the number of calls after IsValidSessionId, which itself only answers the
		// question. A new call in this loop has to raise the number.
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("not a session id")), 6);
	}
	// The folder was never made in this test, so its absence shows that the refused appends did
	// not even create it.
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*SessionsDirectory)) << "nothing was appended anywhere";
	// The file outside keeps its one line: nothing was added to it and it was not deleted.
	EXPECT_EQ(LoadText(OutsideFile), FString(TEXT("{\"type\":\"user_message\",\"content\":\"secret\"}\n")));
}

// Runs the sweep on a folder of its own with files 30, 10 and 1 days old. The files that stay are
// also set to private mode, whatever the retention.
TEST_F(FSessionsTest, SweepRemovesFilesOlderThanTheRetentionAndMakesTheRestPrivate)
{
	const FString Directory = Project / TEXT("sweep");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Directory, true));
	struct FCase
	{
		int32 RetentionDays;
		int32 ExpectedDeleted;
		int32 ExpectedKept;
		const char* Why;
	};
	// With 7 days the files of 30 and 10 days go and one stays; with 45 all three stay. Zero and
	// negative values switch deletion off instead of making each file too old.
	const FCase Cases[] = {
		{7, 2, 1, "30 and 10 days are past 7 days; 1 day is not"},
		{45, 0, 3, "files not older than the retention stay"},
		{0, 0, 3, "a retention of 0 deletes nothing"},
		{-5, 0, 3, "a negative retention deletes nothing"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Old = Directory / TEXT("old.jsonl");
		const FString Older = Directory / TEXT("older.jsonl");
		const FString Recent = Directory / TEXT("recent.jsonl");
		for (const FString& Path : {Old, Older, Recent})
		{
			// Written anew for each case, since the case before may have deleted files and has
			// changed the modes of the rest.
			WriteLines(Path, {TEXT("{}")});
			// Opens the file to other users, so the mode found after the sweep must be the sweep's
			// doing.
			ASSERT_EQ(chmod(TCHAR_TO_UTF8(*Path), 0644), 0);
		}
		// Far older than any retention here, but without the session extension, so the sweep must
		// leave it alone.
		WriteLines(Directory / TEXT("ancient.txt"), {TEXT("{}")});
		SetAge(Directory / TEXT("ancient.txt"), FTimespan::FromDays(1000));
		// The ages are set after the writes, since a write would give the file a fresh time.
		SetAge(Older, FTimespan::FromDays(30));
		SetAge(Old, FTimespan::FromDays(10));
		SetAge(Recent, FTimespan::FromDays(1));

		const FOrlixAISessionStorage::FSweepResult Result = FOrlixAISessionStorage::SweepExpiredSessions(Directory, Case.RetentionDays);
		EXPECT_EQ(Result.Deleted, Case.ExpectedDeleted);
		EXPECT_EQ(Result.Kept, Case.ExpectedKept);
		// Each kept file was at 0644, so each one has to be changed and the two counts agree. The
		// text file appears in neither.
		EXPECT_EQ(Result.Rechmodded, Case.ExpectedKept);
		EXPECT_EQ(FileMode(Recent), 0600);
		// The file of 30 days is gone exactly in the case that deletes something.
		EXPECT_EQ(IFileManager::Get().FileExists(*Older), Case.ExpectedDeleted == 0);
		EXPECT_TRUE(IFileManager::Get().FileExists(*(Directory / TEXT("ancient.txt"))));
	}
}

// A file may already exist with wider rights, so the mode must be changed and not merely chosen at
// creation.
TEST_F(FSessionsTest, PrivateModeIsSetOnAnExistingFile)
{
	const FString Path = Project / TEXT("test_mode.jsonl");
	WriteLines(Path, {TEXT("{}")});
	ASSERT_EQ(chmod(TCHAR_TO_UTF8(*Path), 0644), 0);
	FOrlixAISessionStorage::EnsurePrivateMode(Path);
	EXPECT_EQ(FileMode(Path), 0600);

	FLogCapture Log;
	// A missing file leads to one warning; the call returns nothing to test for failure.
	FOrlixAISessionStorage::EnsurePrivateMode(Project / TEXT("missing.jsonl"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("chmod 0600 failed for ")), 1);
}

TEST_F(FSessionsTest, ConcurrentAppendsKeepEveryLineWhole)
{
	// The agent appends from its worker while the game thread lists and replays.
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	// Four writers with 100 entries each should leave 400 lines. The padding makes each line over
	// 20000 bytes, which gives a write in several pieces a real chance to mix with another.
	constexpr int32 NumThreads = 4;
	constexpr int32 EntriesPerThread = 100;
	const FString Padding = FString::ChrN(20000, TEXT('p'));
	// Atomic, because the main thread clears it while the listing thread reads it.
	std::atomic<bool> bListing{true};
	// Lists over and over while lines are being added, from before the first append may have made
	// the file until the writers are done.
	std::thread Lister([&bListing]
	{
		while (bListing)
		{
			for (const FOrlixAISessionInfo& Info : FOrlixAISessionStorage::ListSessions(50))
			{
				EXPECT_FALSE(Info.SessionId.IsEmpty());
			}
		}
	});
	std::vector<std::thread> Writers;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		// The thread number is captured by value, as the loop changes it. The id and the padding
		// can be references because they outlive the threads, which are joined below.
		Writers.emplace_back([&SessionId, &Padding, Thread]
		{
			for (int32 Index = 0; Index < EntriesPerThread; ++Index)
			{
				const TSharedPtr<FJsonObject> Entry = ParseJsonObject(TEXT(R"({"type":"tool_result_message"})"));
				Entry->SetNumberField(TEXT("writer"), Thread);
				Entry->SetStringField(TEXT("padding"), Padding);
				FOrlixAISessionStorage::AppendEntry(SessionId, Entry);
			}
		});
	}
	// The writers are joined first, so listing goes on for as long as anything is written.
	for (std::thread& Writer : Writers)
	{
		Writer.join();
	}
	// Cleared before the join, as the listing thread would otherwise never end and the join would
	// wait for ever.
	bListing = false;
	Lister.join();

	const TArray<TSharedPtr<FJsonObject>> Entries = FOrlixAISessionStorage::LoadAllEntries(SessionId);
	// Loading skips lines that are not JSON, so two mixed or torn lines would lower the count.
	// Exactly 400 means that none was lost or broken.
	EXPECT_EQ(Entries.Num(), NumThreads * EntriesPerThread);
}

// The torn text has no line break at its end. If the next entry were added right behind it, both
// would form one unreadable line and the new entry would be lost too.
TEST_F(FSessionsTest, AnEntryAppendedAfterALineCutShortByACrashSurvives)
{
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"session_start","v":1})")));
	const FString FilePath = FOrlixAISessionStorage::GetSessionFilePath(SessionId);
	// The editor was killed half-way through writing an entry.
	const char Torn[] = R"({"type":"user_message","content":"cut sh)";
	// One less than the array's size leaves out the terminating NUL, which is not part of the
	// text.
	ASSERT_TRUE(OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Torn), sizeof(Torn) - 1, FilePath));

	// Has to put a line break in front of its entry when the file does not end with one.
	FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(TEXT(R"({"type":"user_message","content":"after the crash"})")));
	const TArray<TSharedPtr<FJsonObject>> Entries = FOrlixAISessionStorage::LoadAllEntries(SessionId);
	// The two are session_start and the entry after the crash, so index 1 is the new one.
	ASSERT_EQ(Entries.Num(), 2) << "the torn line is skipped, the next entry is kept";
	EXPECT_EQ(Entries[1]->GetStringField(TEXT("content")), FString(TEXT("after the crash")));
}

// JSON has no notation for NaN or infinity, and a line that held one as a bare word could not be
// read back. One such number must not cost the whole entry.
TEST_F(FSessionsTest, EntriesHoldingNumbersOutsideTheDoubleRangeSurviveAReload)
{
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	// A tool input read from model text with a number too small for a double, and a result holding a number
	// that is not finite: both lines are written as JSON and read back.
	const TSharedPtr<FJsonObject> Tiny = ParseJsonObject(TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"tc1","name":"edit_graph","input":{"x":1e-324}}]})"));
	// The tiny number must already pass the first parse, before anything is stored.
	ASSERT_TRUE(Tiny.IsValid());
	const TSharedPtr<FJsonObject> NotFinite = ParseJsonObject(TEXT(R"({"type":"tool_result_message","results":[]})"));
	// Set as fields, because these values cannot be written in the JSON text above.
	NotFinite->SetNumberField(TEXT("ratio"), std::numeric_limits<double>::quiet_NaN());
	NotFinite->SetNumberField(TEXT("scale"), std::numeric_limits<double>::infinity());
	FOrlixAISessionStorage::AppendEntry(SessionId, Tiny);
	FOrlixAISessionStorage::AppendEntry(SessionId, NotFinite);

	const TArray<TSharedPtr<FJsonObject>> Entries = FOrlixAISessionStorage::LoadAllEntries(SessionId);
	// Prints the file on failure, which shows how the numbers were written when a line is lost.
	ASSERT_EQ(Entries.Num(), 2) << TCHAR_TO_UTF8(*LoadText(FOrlixAISessionStorage::GetSessionFilePath(SessionId)));
	const TSharedPtr<FJsonObject> Input = Entries[0]->GetArrayField(TEXT("content"))[0]->AsObject()->GetObjectField(TEXT("input"));
	// The smallest double above zero is about 4.9e-324. As 1e-324 is less than half of that, it
	// becomes 0.
	EXPECT_EQ(Input->GetNumberField(TEXT("x")), 0.0);
	// Both values come back as null: the field stays and only its number is given up.
	EXPECT_TRUE(Entries[1]->HasTypedField<EJson::Null>(TEXT("ratio")));
	EXPECT_TRUE(Entries[1]->HasTypedField<EJson::Null>(TEXT("scale")));
}
