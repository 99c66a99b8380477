#include "OrlixAISessionStorage.h"

#include "LogCapture.h"
#include "SessionTestSupport.h"

namespace
{
	// Writes the session file of a new session id and returns the id.
	FString WriteSession(std::initializer_list<FString> Lines)
	{
		const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
		IFileManager::Get().MakeDirectory(*FOrlixAISessionStorage::GetSessionsDirectory(), true);
		WriteLines(FOrlixAISessionStorage::GetSessionFilePath(SessionId), Lines);
		return SessionId;
	}

	FString LoadConversation(const FString& SessionId)
	{
		return ToCondensedJson(FOrlixAISessionStorage::LoadMessages(SessionId));
	}
}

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

	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":"hello"},)"
		R"({"role":"assistant","content":[{"type":"text","text":"doing it"},{"type":"tool_use","id":"tc1","name":"read_blueprint","input":{"path":"/Game/BP"}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"tc1","content":"ok"},{"type":"text","text":"[orchestrator] keep going"}]}])")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf(TEXT("Loaded 3 messages from session %s"), *SessionId)), 1);
}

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

	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":"go"},)"
		R"({"role":"assistant","content":[{"type":"text","text":"first"},{"type":"tool_use","id":"dup1","name":"t","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"dup1","content":"ok"}]},)"
		R"({"role":"assistant","content":[{"type":"text","text":"second"},{"type":"tool_use","id":"uniq2","name":"t","input":{}}]},)"
		R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"uniq2","content":"done"}]}])")));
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
	FFileHelper::SaveStringToFile(TEXT(R"({"type":"assistant_message","content":[{"type":"text","text":"cut)"),
		*FOrlixAISessionStorage::GetSessionFilePath(SessionId), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(), FILEWRITE_Append);

	EXPECT_EQ(LoadConversation(SessionId), FString(TEXT(
		R"([{"role":"user","content":"first"},)"
		R"({"role":"assistant","content":[{"type":"text","text":"answer"}]},)"
		R"({"role":"user","content":"second"}])")));
	EXPECT_EQ(FOrlixAISessionStorage::LoadAllEntries(SessionId).Num(), 5);
}

TEST_F(FSessionsTest, ResumeOfASessionWithoutFileStartsEmpty)
{
	FLogCapture Log;
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	EXPECT_TRUE(FOrlixAISessionStorage::LoadMessages(SessionId).IsEmpty());
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, FString::Printf(TEXT("Failed to load session file: %s.jsonl"), *SessionId)), 1);
}

TEST_F(FSessionsTest, AppendedRunsResumeAsTheConversationTheyWrote)
{
	const FString SessionId = FOrlixAISessionStorage::CreateSessionId();
	const FString Text = TEXT("Fix \"it\"\nplease — ✓");
	const TSharedPtr<FJsonObject> User = ParseJsonObject(TEXT(R"({"type":"user_message"})"));
	User->SetStringField(TEXT("content"), Text);
	for (int32 Run = 0; Run < 3; ++Run)
	{
		FOrlixAISessionStorage::AppendEntry(SessionId, User);
		FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(FString::Printf(
			TEXT(R"({"type":"assistant_message","content":[{"type":"tool_use","id":"call_%d","name":"t","input":{}}]})"), Run)));
		FOrlixAISessionStorage::AppendEntry(SessionId, ParseJsonObject(FString::Printf(
			TEXT(R"({"type":"tool_result_message","results":[{"type":"tool_result","tool_use_id":"call_%d","content":"ok","is_error":true}]})"), Run)));
		FOrlixAISessionInfo Info;
		Info.TurnCount = Run + 1;
		FOrlixAISessionStorage::ReAppendMetadata(SessionId, Info);
	}

	const TArray<TSharedPtr<FJsonValue>> Messages = FOrlixAISessionStorage::LoadMessages(SessionId);
	ASSERT_EQ(Messages.Num(), 9);
	EXPECT_TRUE(Messages[6]->AsObject()->GetStringField(TEXT("content")).Equals(Text, ESearchCase::CaseSensitive));
	const TArray<FOrlixAISessionInfo> Sessions = FOrlixAISessionStorage::ListSessions(50);
	ASSERT_EQ(Sessions.Num(), 1);
	EXPECT_EQ(Sessions[0].TurnCount, 3);
}
