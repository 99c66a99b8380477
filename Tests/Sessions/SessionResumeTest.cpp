/*
 * Tests how a stored session is turned back into a conversation of user and assistant messages. A
 * test writes a session file with one JSON entry to a line, as text lines, as raw bytes or through
 * AppendEntry, and reads it back with LoadMessages. The helpers write a fresh session and render
 * what is loaded as one condensed JSON text, so a single comparison covers order, roles and
 * content. A log capture is opened before the load whose lines it is to count. The later tests set
 * the bytes exactly, to reach line breaks at read boundaries and bytes that are not valid UTF-8.
 */
#include "OrlixAISessionStorage.h"

#include "LogCapture.h"
#include "OrlixAIFileUtils.h"
#include "SessionTestSupport.h"
#include "StringPrinters.h"

#include <string>
#include <vector>

namespace
{
	// Writes the session file of a new session id and returns the id.
	FString WriteSession(std::initializer_list<FString> Lines)
	{
		// A new id for each call gives each written session a file of its own, so sessions never
		// mix their lines.
		const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
		// Asking for the folder's path does not create the folder, so it is made here; true also
		// makes missing parents.
		IFileManager::Get().MakeDirectory(*FOrlixAISessionStorage::GetSessionsDirectory(), true);
		WriteLines(FOrlixAISessionStorage::GetSessionFilePath(SessionId), Lines);
		return SessionId;
	}

	// Renders the whole loaded array as one text, so a missing, extra or reordered message shows
	// up as a difference. EXPECT_EQ compares it with FString's own equality, which ignores case;
	// tests that care about spelling use Equals with CaseSensitive instead.
	FString LoadConversation(const FString& SessionId)
	{
		return ToCondensedJson(FOrlixAISessionStorage::LoadMessages(SessionId));
	}
}

// Seven entries become three messages: session_start, token_stats, error and session_meta add
// none. Inside the assistant turn the thinking and redacted_thinking blocks go, while the text and
// the tool call keep their order.
TEST_F(FSessionsTest, ResumeKeepsTextToolCallsAndResultsAndDropsReasoning)
{
	FLogCapture Log;
	const FString SessionId = WriteSession({
		TEXT(R"({"type":"session_start","v":1,"model":"claude-test","system_prompt":"SYS","tools":["read_blueprint"]})"),
		TEXT(R"({"type":"user_message","uuid":"u1","timestamp":"2025-01-31T09:05:07.042Z","content":"hello","blueprint":"/Game/BP"})"),
		TEXT(R"({"type":"token_stats","input":10,"output":5})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"thinking","thinking":"hmm","signature":"sig"},{"type":"text","text":"doing it"},{"type":"tool_use","id":"tc1","name":"read_blueprint","input":{"path":"/Game/BP"}},{"type":"redacted_thinking","data":"xyz"}]})"),
		TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"tc1","content":"ok"},{"type":"text","text":"[orchestrator] keep going"}]})"),
		TEXT(R"({"type":"error","error_code":"overloaded","message":"boom"})"),
		TEXT(R"({"type":"session_meta","status":"failed","stop_reason":"overloaded"})"),
	});

	// Only role and content remain: the uuid, timestamp and blueprint of the stored user entry are
	// not carried over. The tool results come back as a user message, with the text block that was
	// stored among them.
	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":"hello"},)"
		R"({"role":"assistant","content":[{"type":"text","text":"doing it"},{"type":"tool_use","id":"tc1","name":"read_blueprint","input":{"path":"/Game/BP"}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"tc1","content":"ok"},{"type":"text","text":"[orchestrator] keep going"}]}])")));
	// The logged number counts messages, 3, and not the 7 lines of the file.
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf(TEXT("Loaded 3 messages from session %s"), *SessionId)), 1);
}

// The second assistant turn repeats the id dup1 as DUP1, so ids must be matched without regard to
// case. The whole turn goes, its text included, and so does the result line that follows it, since
// a result without its call would not fit the conversation.
TEST_F(FSessionsTest, ResumeDropsATurnStoredTwiceWithItsResults)
{
	FLogCapture Log;
	const FString SessionId = WriteSession({
		TEXT(R"({"type":"user_message","content":"go"})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"first"},{"type":"tool_use","id":"dup1","name":"t","input":{}}]})"),
		TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"dup1","content":"ok"}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"first"},{"type":"tool_use","id":"DUP1","name":"t","input":{}}]})"),
		TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"dup1","content":"ok"}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"second"},{"type":"tool_use","id":"uniq2","name":"t","input":{}}]})"),
		TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"uniq2","content":"done"},{"type":"tool_result","tool_use_id":"dup1","content":"late"}]})"),
	});

	// Seven lines leave five messages. The first call and its first result stay, and the last line
	// loses only the late result for dup1 while keeping the one for uniq2.
	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":"go"},)"
		R"({"role":"assistant","content":[{"type":"text","text":"first"},{"type":"tool_use","id":"dup1","name":"t","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"dup1","content":"ok"}]},)"
		R"({"role":"assistant","content":[{"type":"text","text":"second"},{"type":"tool_use","id":"uniq2","name":"t","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"uniq2","content":"done"}]}])")));
	// The number in the warning counts the repeated ids of the dropped turn. The result blocks
	// dropped along with it add no such warning of their own.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
		FString::Printf(TEXT("LoadMessages: dropping duplicate assistant turn (1 tool_use id(s) already seen) in session %s"), *SessionId)), 1);
}

// Guards against any sharing of recurring strings that would hand back the spelling met first. The
// lines mix text, Text and TEXT, a tool name with a trailing space, a name that is an object and a
// type that is the number 7.
TEST_F(FSessionsTest, ResumeKeepsTheSpellingOfKindsAndToolNamesThatRecur)
{
	// Kinds and tool names recur from turn to turn; each block must still give back the text it was written with.
	const FString SessionId = WriteSession({
		TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"a"},{"type":"tool_use","id":"c1","name":"read_graph","input":{}}]})"),
		TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"c1","content":"ok"},{"type":"Text","text":"note"}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"TEXT","text":"b"},{"type":"Tool_Use","id":"c2","name":"Read_Graph","input":{"name":"read_graph"}},{"type":"tool_use","id":"c3","name":"read_graph ","input":{}}]})"),
		TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"c2","content":"read_graph"},{"type":"TOOL_RESULT","tool_use_id":"c3","content":"ok"}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":7,"text":"n"},{"type":"tool_use","id":"c4","name":{"n":"read_graph"},"input":{}},{"type":"tool_use","id":"c5","name":"read_graph","input":{}}]})"),
	});

	// This is the content of the five lines unchanged, with only the wrapping turned into roles.
	// The kinds are still recognised in any case, but are given back as they were written.
	const FString Expected = TEXT(
		R"([{"role":"assistant","content":[{"type":"text","text":"a"},{"type":"tool_use","id":"c1","name":"read_graph","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"c1","content":"ok"},{"type":"Text","text":"note"}]},)"
		R"({"role":"assistant","content":[{"type":"TEXT","text":"b"},{"type":"Tool_Use","id":"c2","name":"Read_Graph","input":{"name":"read_graph"}},{"type":"tool_use","id":"c3","name":"read_graph ","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"c2","content":"read_graph"},{"type":"TOOL_RESULT","tool_use_id":"c3","content":"ok"}]},)"
		R"({"role":"assistant","content":[{"type":7,"text":"n"},{"type":"tool_use","id":"c4","name":{"n":"read_graph"},"input":{}},{"type":"tool_use","id":"c5","name":"read_graph","input":{}}]}])");
	const FString Conversation = LoadConversation(SessionId);
	// FString's equality would take Tool_Use for tool_use and pass, so case has to be compared
	// explicitly. The conversation is printed on failure because EXPECT_TRUE shows no values.
	EXPECT_TRUE(Conversation.Equals(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Conversation);
}

// The same asset path comes back in other letter case, under another key, one level deeper and as
// the text of a block outside any input. The key path also holds a number once, and one input is a
// bare string instead of an object.
TEST_F(FSessionsTest, ResumeKeepsTheSpellingOfToolInputsThatRecur)
{
	// A run's calls mostly name the same assets and graphs; each input must still give back the texts it was written with.
	const FString SessionId = WriteSession({
		TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"c1","name":"read","input":{"path":"/Game/BP","graph":"EventGraph"}}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"c2","name":"read","input":{"path":"/game/bp","graph":"EventGraph","depth":"2","deep":{"path":"/Game/BP"}}}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"c3","name":"read","input":{"graph":"/Game/BP","path":2,"note":"EventGraph "}}]})"),
		TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"c4","name":"read","input":"EventGraph"},{"type":"text","text":"/Game/BP"}]})"),
	});

	// Near matches must stay apart: /Game/BP and /game/bp differ only in case, and "EventGraph "
	// differs from EventGraph only by its last space.
	const FString Expected = TEXT(
		R"([{"role":"assistant","content":[{"type":"tool_use","id":"c1","name":"read","input":{"path":"/Game/BP","graph":"EventGraph"}}]},)"
		R"({"role":"assistant","content":[{"type":"tool_use","id":"c2","name":"read","input":{"path":"/game/bp","graph":"EventGraph","depth":"2","deep":{"path":"/Game/BP"}}}]},)"
		R"({"role":"assistant","content":[{"type":"tool_use","id":"c3","name":"read","input":{"graph":"/Game/BP","path":2,"note":"EventGraph "}}]},)"
		R"({"role":"assistant","content":[{"type":"tool_use","id":"c4","name":"read","input":"EventGraph"},{"type":"text","text":"/Game/BP"}]}])");
	const FString Conversation = LoadConversation(SessionId);
	// A path returned with the case of an earlier one would go unnoticed without the
	// case-sensitive comparison.
	EXPECT_TRUE(Conversation.Equals(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Conversation);
}

TEST_F(FSessionsTest, ResumeKeepsTurnsWhoseToolUseIdsShareAHash)
{
	// Seen ids are first looked for by their hashes: two ids of one hash are both kept, while an id met again, in
	// another case, still drops its turn and the turn's results.
	FLogCapture Log;
	// Two ids the strings' hash gives one value, found by a search over ids of this form.
	const FString First = TEXT("toolu_01412789");
	// Differs from the first id by more than case, so only a full comparison of the ids can tell
	// the two apart once their hashes agree.
	const FString Second = TEXT("toolu_01649192");
	// If the string hash ever changes, the two ids stop colliding and the rest would pass without
	// testing anything. Stopping here shows that a new pair is needed.
	ASSERT_EQ(GetTypeHash(First), GetTypeHash(Second));
	// Call and Result build one stored line each, so the same id can be placed in a turn and in
	// its result without writing it twice.
	const auto Call = [](const FString& Id) { return FString::Printf(TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"%s","name":"t","input":{}}]})"), *Id); };
	const auto Result = [](const FString& Id, const TCHAR* Content)
	{
		return FString::Printf(TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"%s","content":"%s"}]})"), *Id, Content);
	};
	// Three calls with a result each: the first id, the id that collides with it, then the first
	// id again in upper case. Only the third pair repeats an id.
	const FString SessionId = WriteSession({Call(First), Result(First, TEXT("one")), Call(Second), Result(Second, TEXT("two")), Call(First.ToUpper()), Result(First, TEXT("again"))});

	// Six lines leave four messages, and the result "again" is gone together with the repeated
	// turn.
	const FString Expected = FString::Printf(TEXT(
		R"([{"role":"assistant","content":[{"type":"tool_use","id":"%s","name":"t","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"%s","content":"one"}]},)"
		R"({"role":"assistant","content":[{"type":"tool_use","id":"%s","name":"t","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"%s","content":"two"}]}])"), *First, *First, *Second, *Second);
	const FString Conversation = LoadConversation(SessionId);
	EXPECT_TRUE(Conversation.Equals(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Conversation);
	// Exactly one warning: a second one would mean that the colliding id had been taken for a
	// repeat too.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
		FString::Printf(TEXT("LoadMessages: dropping duplicate assistant turn (1 tool_use id(s) already seen) in session %s"), *SessionId)), 1);
}

TEST_F(FSessionsTest, ResumeRebuildsPicturesAndKindsWrittenInAnyCase)
{
	const FString SessionId = WriteSession({
		TEXT(R"({"type":"USER_MESSAGE","content":"look","images":[{"media_type":"image/png","data":"iVBORw0"},"not an object",{"data":"R0lG"}]})"),
		TEXT(R"({"type":"user_message","content":"no pictures","images":[]})"),
		TEXT(R"({"type":"user_message"})"),
		TEXT(R"({"type":"Assistant_Message","content":[{"type":"Thinking","thinking":"only reasoning"}]})"),
		TEXT(R"({"type":"assistant_message","content":"not an array"})"),
		TEXT(R"({"type":"tool_result_message"})"),
		TEXT(R"({"type":"user\u005Fmessage","content":"escaped kind"})"),
	});

	// Pictures come before the text, the array element that is no object is skipped, and a picture
	// without media_type gets an empty one. An empty image list leaves the content a plain string,
	// and a user entry without content gives an empty string. A turn of reasoning alone stays as a
	// message with an empty array.
	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"iVBORw0"}},)"
		R"({"type":"image","source":{"type":"base64","media_type":"","data":"R0lG"}},{"type":"text","text":"look"}]},)"
		R"({"role":"user","content":"no pictures"},)"
		R"({"role":"user","content":""},)"
		R"({"role":"assistant","content":[]},)"
		R"({"role":"user","content":"escaped kind"}])")));
}

TEST_F(FSessionsTest, ResumeKeepsEveryWholeLineOfADamagedFile)
{
	// A crash mid-append leaves a cut last line; other tools can leave garbage. Whole entries survive.
	const FString SessionId = WriteSession({
		TEXT(R"({"type":"user_message","content":"first"})"),
		TEXT("garbage that is not JSON"),
		TEXT(R"(["an","array"])"),
		TEXT(R"({"no_type":true})"),
		TEXT(R"({"type":42})"),
		TEXT(""),
		TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"answer"}]})"),
		TEXT("{\"type\":\"user_message\",\"content\":\"second\"}\r"),
	});
	// Appended without a line break, as a write that stopped half-way would leave it. The earlier
	// lines each end in a line feed, so this piece starts a line of its own and cannot harm the
	// one before.
	FFileHelper::SaveStringToFile(TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"cut)"),
		*FOrlixAISessionStorage::GetSessionFilePath(SessionId), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(), FILEWRITE_Append);

	// The carriage return before the last whole line's break does not keep "second" from being
	// read.
	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":"first"},)"
		R"({"role":"assistant","content":[{"type":"text","text":"answer"}]},)"
		R"({"role":"user","content":"second"}])")));
	// Entries are counted before kinds matter: the objects with no type or a numeric type count as
	// well, which makes 5 with the three messages. The garbage, the array, the empty line and the
	// cut line do not.
	EXPECT_EQ(FOrlixAISessionStorage::LoadAllEntries(SessionId).Num(), 5);
}

TEST_F(FSessionsTest, ResumeReadsLinesWholeAcrossTheStepsOfItsRead)
{
	// The file is read 64 KiB at a time: a line break split between two reads, a line starting a read, a line longer
	// than a read, a byte-order mark and a last line without a break must each still give their whole line.
	constexpr size_t ReadStep = 65536;
	// Prefix and suffix are the fixed parts of a line, so its length can be set exactly through
	// the padding between them.
	const std::string Prefix = R"({"type":"user_message","content":")";
	const std::string Suffix = R"("})";
	std::string Bytes = "\xEF\xBB\xBF";
	std::vector<std::string> Contents;
	const auto AddLine = [&](size_t LineLength, const char* LineEnd)
	{
		// LineLength counts the line without its break. Each line is filled with its own letter, a
		// for the first, b for the second and so on, so a piece joined to the wrong line shows up
		// in the comparison.
		Contents.push_back(std::string(LineLength - Prefix.size() - Suffix.size(), static_cast<char>('a' + Contents.size())));
		Bytes += Prefix + Contents.back() + Suffix + LineEnd;
	};
	// The byte-order mark takes 3 bytes, so this line is 65532 long and ends at offset 65534. Its
	// carriage return is then the last byte of the first read and its line feed the first byte of
	// the second.
	AddLine(ReadStep - 1 - Bytes.size(), "\r\n");
	// Ends with its line feed on the last byte of the second read, so the next line begins exactly
	// where the third read does.
	AddLine(2 * ReadStep - 1 - Bytes.size(), "\n");
	// More than three reads long, so it has to be pieced together from several of them.
	AddLine(3 * ReadStep + 100, "\n");
	AddLine(300, "\r\n");
	// The last line has no break, so only the end of the file can finish it.
	AddLine(ReadStep, "");
	// These two checks hold the layout in place: a change to the prefix, the mark or the lengths
	// that moved the breaks off the boundaries would stop the test here.
	ASSERT_EQ(Bytes.substr(ReadStep - 1, 2), "\r\n");
	ASSERT_EQ(Bytes[2 * ReadStep - 1], '\n');
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	IFileManager::Get().MakeDirectory(*FOrlixAISessionStorage::GetSessionsDirectory(), true);
	// Written as bytes, because the test depends on the exact offsets worked out above.
	OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()), FOrlixAISessionStorage::GetSessionFilePath(SessionId));

	const TArray<TSharedPtr<FJsonValue>> Messages = FOrlixAISessionStorage::LoadMessages(SessionId);
	// Has to hold before the loop, which uses one index for both lists.
	ASSERT_EQ(Messages.Num(), static_cast<int32>(Contents.size()));
	for (int32 Index = 0; Index < Messages.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Messages[Index]->AsObject()->GetStringField(TEXT("content")))), Contents[Index]);
	}
}

// A valid id without a file is an ordinary case for the caller: it gets no messages, and a warning
// is logged.
TEST_F(FSessionsTest, ResumeOfASessionWithoutFileStartsEmpty)
{
	FLogCapture Log;
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	EXPECT_TRUE(FOrlixAISessionStorage::LoadMessages(SessionId).IsEmpty());
	// The warning names the file by its id and extension.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, FString::Printf(TEXT("Failed to load session file: %s.jsonl"), *SessionId)), 1);
}

// Writes through AppendEntry, as opposed to the hand-made lines of the tests above, so writer and
// reader are checked against each other.
TEST_F(FSessionsTest, AppendedRunsResumeAsTheConversationTheyWrote)
{
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	// The quotes and the line feed have to be escaped for the entry to stay on one line, and the
	// dash and the check mark take several bytes in UTF-8.
	const FString Text = TEXT("Fix \"it\"\nplease — ✓");
	const TSharedPtr<FJsonObject> User = ParseJsonObject(TEXT(R"({"type":"user_message"})"));
	User->SetStringField(TEXT("content"), Text);
	// Each run takes its call id from Run, since a repeated id would have its turn dropped as a
	// duplicate on loading.
	for (int32 Run = 0; Run < 3; ++Run)
	{
		FOrlixAISessionStorage::AppendEntry(SessionId, User);
		FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(FString::Printf(
			TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"call_%d","name":"t","input":{}}]})"), Run)));
		FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(FString::Printf(
			TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"call_%d","content":"ok","is_error":true}]})"), Run)));
		// Each run ends with a summary of its own, so the file holds three of them, with turn
		// counts 1, 2 and 3.
		FOrlixAISessionInfo Info;
		Info.TurnCount = Run + 1;
		FOrlixAISessionStorage::ReAppendMetadata(SessionId, Info);
	}

	const TArray<TSharedPtr<FJsonValue>> Messages = FOrlixAISessionStorage::LoadMessages(SessionId);
	// Three runs of three messages; the summaries add none. Index 6 is therefore the user message
	// of the third run.
	ASSERT_EQ(Messages.Num(), 9);
	EXPECT_TRUE(Messages[6]->AsObject()->GetStringField(TEXT("content")).Equals(Text, ESearchCase::CaseSensitive));
	const TArray<FOrlixAISessionInfo> Sessions = FOrlixAISessionStorage::ListSessions(50);
	ASSERT_EQ(Sessions.Num(), 1);
	// The last summary decides: 3, and neither the first one's 1 nor the sum.
	EXPECT_EQ(Sessions[0].TurnCount, 3);
}

TEST_F(FSessionsTest, LinesReadBackAsTheEngineConversionOfTheirBytesReadsThem)
{
	// Each line must give what turning its bytes into text with the engine's UTF-8 conversion and
	// reading that text gives, whether the line is ASCII or not, alone in its file or after longer lines.
	struct FCase
	{
		// A std::string instead of a char pointer, because one case holds a NUL byte in the middle
		// of its line.
		std::string Line;
		const char* Why;
	};
	// No case states whether it can be read; the engine's own reading decides that. Some literals
	// are split in two because a hex escape takes in every hex digit after it: \xaf followed
	// directly by c would be read as one longer escape. The raw NUL is added with a counted
	// constructor, as a plain literal would end there when turned into a string.
	const FCase Cases[] = {
		{R"({"type":"user_message","content":"esc \"q\" \\ \/ \n \t \u00e9 \ud83d\ude80 \u0000 end"})", "escapes, an escaped NUL"},
		{R"({"type":"user_message","content":")" + std::string(3000, 'a') + R"("})", "a long ASCII line before shorter ones"},
		{"{\"type\":\"user_message\",\"content\":\"\xc3\x9c" "n\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x9a\x80\"}", "two, three and four byte sequences"},
		{"{\"type\":\"user_message\",\"content\":\"bad \xff\xfe byte\"}", "bytes that are never UTF-8"},
		{"{\"type\":\"user_message\",\"content\":\"cut \xe2\x82\"}", "a sequence cut short"},
		{"{\"type\":\"user_message\",\"content\":\"overlong \xc0\xaf\"}", "an overlong form"},
		{"{\"type\":\"user_message\",\"content\":\"raw\ttab\"}", "a raw control character in a string"},
		{R"({"type":"user_message","content":"x","flag":TRUE})", "a literal in capitals"},
		{R"({"type":"user_message","content":"nul)" + std::string(1, '\0') + R"(inside"})", "a raw NUL byte"},
		{R"({"type":"user_message","content":"never closed)", "a line cut short"},
		{"{\"type\":\"user_message\",\"content\":\"\xc3\xa9 then cut", "a non-ASCII line cut short"},
		{R"({"type":"assistant_message","content":[{"type":"text","text":"\u00fcber \u00FC"}]})", "an assistant turn"},
		{"{\"type\":\"assistant_message\",\"content\":[{\"type\":\"text\",\"text\":\"\xc3\x9c" "ber \xff cut \xe2\x82\"}]}", "an assistant turn with raw, bad and cut bytes"},
		{R"({"type":"assistant_message","content":[{"type":"text","text":"\ud83d\ude80 \t"}]})", "an assistant turn with an escaped surrogate pair"},
	};
	const auto ReadAsEngine = [](const std::string& Line)
	{
		// The length is passed along with the pointer here and below, so a NUL inside the line
		// does not have to serve as its end.
		const FUTF8ToTCHAR Text(Line.data(), static_cast<int32>(Line.size()));
		TSharedPtr<FJsonObject> Object;
		// On failure the object stays null, which is how the loop below recognises a line that
		// cannot be read.
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Text.Length(), Text.Get())), Object);
		return Object;
	};
	const auto WriteSessionBytes = [](const std::string& Bytes)
	{
		// Each call starts a new session, so each line can be tested alone in its file.
		const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
		IFileManager::Get().MakeDirectory(*FOrlixAISessionStorage::GetSessionsDirectory(), true);
		OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()), FOrlixAISessionStorage::GetSessionFilePath(SessionId));
		return SessionId;
	};
	const auto Condensed = [](const TSharedPtr<FJsonObject>& Object) { return FOrlixAISessionStorage::JsonToString(Object); };

	std::string AllLines;
	// Holds only the lines the engine can read, while AllLines gets every line. The last check
	// needs both.
	TArray<FString> Expected;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		AllLines += Case.Line + "\n";
		const TSharedPtr<FJsonObject> Reference = ReadAsEngine(Case.Line);
		const FString SessionId = WriteSessionBytes(Case.Line + "\n");
		const TArray<TSharedPtr<FJsonObject>> Entries = FOrlixAISessionStorage::LoadAllEntries(SessionId);
		const TArray<TSharedPtr<FJsonValue>> Messages = FOrlixAISessionStorage::LoadMessages(SessionId);
		if (!Reference)
		{
			// Where the engine reads nothing, the storage must not rescue a partial entry either.
			EXPECT_TRUE(Entries.IsEmpty());
			EXPECT_TRUE(Messages.IsEmpty());
			continue;
		}
		Expected.Add(Condensed(Reference));
		ASSERT_EQ(Entries.Num(), 1);
		EXPECT_TRUE(Condensed(Entries[0]).Equals(Expected.Last(), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Condensed(Entries[0]));
		// The expected message is built from the reference: the role follows from the type, and
		// content is passed through as it is. That suffices here because the cases are user and
		// assistant entries without reasoning blocks.
		const TSharedPtr<FJsonObject> ExpectedMessage = MakeShared<FJsonObject>();
		ExpectedMessage->SetStringField(TEXT("role"), Reference->GetStringField(TEXT("type")) == TEXT("user_message") ? TEXT("user") : TEXT("assistant"));
		ExpectedMessage->SetField(TEXT("content"), Reference->TryGetField(TEXT("content")));
		ASSERT_EQ(Messages.Num(), 1);
		EXPECT_TRUE(Condensed(Messages[0]->AsObject()).Equals(Condensed(ExpectedMessage), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Condensed(Messages[0]->AsObject()));
	}

	// Reads all the cases again from one file. An unreadable line must cost neither of its
	// neighbours, and the long ASCII line must leave nothing behind in the shorter ones after it.
	const TArray<TSharedPtr<FJsonObject>> Entries = FOrlixAISessionStorage::LoadAllEntries(WriteSessionBytes(AllLines));
	ASSERT_EQ(Entries.Num(), Expected.Num());
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		EXPECT_TRUE(Condensed(Entries[Index]).Equals(Expected[Index], ESearchCase::CaseSensitive)) << "line " << Index << " of one file";
	}
}
