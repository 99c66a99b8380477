// The bridge's session, tab, plan, project-context and review calls through the page's binding. Text from the page
// that names a session or a plan file is refused unless it is one: nothing outside those folders is read or opened.

#include "BridgeTestSupport.h"

#include "HAL/FileManager.h"
#include "ISourceCodeAccessModule.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "OrlixAISessionStorage.h"
#include "RecordingSourceCodeAccessor.h"
#include "StringPrinters.h"
#include <unistd.h>

using namespace BridgeTest;

namespace
{
	// Both have the accepted form, lower-case hexadecimal digits in groups of 8-4-4-4-12. SessionB
	// is never written to disk, so it serves as a valid id without a file.
	const TCHAR* const SessionA = TEXT("0f8fad5b-d9cb-469f-a165-70867728950e");
	const TCHAR* const SessionB = TEXT("7c9e6679-7425-40de-944b-e07fc1f90ae7");

	// Prepares session and plan files directly, through the storage class or the file system, so
	// that the bridge calls under test meet files whose content is known.
	class BridgeSessionsTest : public FBridgeTest
	{
	protected:
		// Leaves two entries in the session, the prompt first and the metadata after it. Tests
		// that count or index the entries depend on that order.
		static void WriteSession(const FString& SessionId, const FString& Prompt, const FOrlixAISessionInfo& Meta)
		{
			const TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
			Message->SetStringField(TEXT("type"), TEXT("user_message"));
			Message->SetStringField(TEXT("content"), Prompt);
			FOrlixAISessionStorage::AppendEntry(SessionId, Message);
			FOrlixAISessionStorage::ReAppendMetadata(SessionId, Meta);
		}

		static FString PlanDir() { return FPaths::ProjectSavedDir() / TEXT("OrlixAI") / TEXT("plans"); }

		/** A plan file of that name in the plan folder. */
		static FString WritePlan(const FString& Name)
		{
			const FString Path = PlanDir() / Name;
			// EXPECT, because a fatal assertion does not compile in a function that returns a
			// value. The path is returned even if the write failed.
			EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("# Plan\n- [ ] add a node\n"), *Path));
			return Path;
		}
	};
}

TEST_F(BridgeSessionsTest, SessionRowsAreJsonWhateverTheirTextsHoldAndCostsKeepSixDecimals)
{
	FOrlixAISessionInfo Meta;
	Meta.Model = TEXT("claude-\"sonnet\"");
	Meta.Blueprint = TEXT("/Game/BP_\\Odd\"");
	// Has seven decimals on purpose: rounded to six it becomes 0.123457.
	Meta.CostUsd = 0.1234567;
	Meta.TurnCount = 3;
	Meta.TotalInputTokens = 1200;
	Meta.TotalOutputTokens = 34;
	// Used as the session's first prompt, from which the listed title must come back unchanged,
	// with its quotes, backslash, line break, tab and closing script tag.
	const FString Title = TEXT("say \"hi\"\\ then\nnew line\tand tab </script>");
	WriteSession(SessionA, Title, Meta);

	const FString Text = CallString(TEXT("listsessions"));
	// Checked in the raw text, because a parsed number no longer shows how many decimals were
	// written. The comma in the pattern rules out a seventh digit.
	EXPECT_TRUE(Text.Contains(TEXT("\"cost_usd\":0.123457,"))) << TCHAR_TO_UTF8(*Text);
	const TArray<TSharedPtr<FJsonValue>> Rows = ParseArray(Text);
	ASSERT_EQ(Rows.Num(), 1);
	const TSharedPtr<FJsonObject> Row = Rows[0]->AsObject();
	EXPECT_EQ(Row->GetStringField(TEXT("id")), SessionA);
	EXPECT_EQ(Row->GetStringField(TEXT("title")), Title);
	EXPECT_EQ(Row->GetStringField(TEXT("blueprint")), Meta.Blueprint);
	EXPECT_EQ(Row->GetStringField(TEXT("model")), Meta.Model);
	// The test cannot know the exact time, so it checks only the mark for UTC at the end.
	EXPECT_TRUE(Row->GetStringField(TEXT("created")).EndsWith(TEXT("Z")));
	EXPECT_EQ(Row->GetNumberField(TEXT("turn_count")), 3.0);
	EXPECT_EQ(Row->GetNumberField(TEXT("input_tokens")), 1200.0);
	EXPECT_EQ(Row->GetNumberField(TEXT("output_tokens")), 34.0);
}

TEST_F(BridgeSessionsTest, NoMoreThanFiftySessionsAreListed)
{
	// One session more than the limit. Which of them is left out is not checked.
	for (int32 Index = 0; Index < 51; ++Index)
	{
		// A new id for each round keeps the prompts in separate sessions instead of adding them
		// all to one.
		WriteSession(FOrlixAISessionStorage::CreateSessionId(), FString::Printf(TEXT("prompt %d"), Index), FOrlixAISessionInfo());
	}
	EXPECT_EQ(ParseArray(CallString(TEXT("listsessions"))).Num(), 50);
}

TEST_F(BridgeSessionsTest, LoadingASessionReturnsItsEntriesAndMakesItCurrentEvenWithoutAFile)
{
	WriteSession(SessionA, TEXT("first"), FOrlixAISessionInfo());
	const TArray<TSharedPtr<FJsonValue>> Entries = ParseArray(CallString(TEXT("loadsession"), {Str(SessionA)}));
	// The prompt and the metadata entry from WriteSession.
	ASSERT_EQ(Entries.Num(), 2);
	EXPECT_EQ(Entries[0]->AsObject()->GetStringField(TEXT("content")), TEXT("first"));
	EXPECT_EQ(Module().CurrentSessionId, SessionA);

	// No file exists for this id, so there are no entries, but the id is valid and still becomes
	// the current one.
	EXPECT_EQ(CallString(TEXT("loadsession"), {Str(SessionB)}), TEXT("[]"));
	EXPECT_EQ(Module().CurrentSessionId, SessionB);
	Call(TEXT("setsessionid"), {Str(SessionA)});
	EXPECT_EQ(Module().CurrentSessionId, SessionA);
	Call(TEXT("newsession"));
	// A new session starts with an empty id; none is generated by this call.
	EXPECT_EQ(Module().CurrentSessionId, TEXT(""));

	EXPECT_TRUE(CallBool(TEXT("deletesession"), {Str(SessionA)}));
	EXPECT_FALSE(FPaths::FileExists(FOrlixAISessionStorage::GetSessionFilePath(SessionA)));
}

TEST_F(BridgeSessionsTest, TextThatIsNotASessionIdLoadsDeletesAndSelectsNothing)
{
	WriteSession(SessionA, TEXT("kept"), FOrlixAISessionInfo());
	// A file beside the sessions folder that a path built from the id could reach.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"type\":\"secret\"}\n"), *(FOrlixAISessionStorage::GetSessionsDirectory() / TEXT("../outside.jsonl"))));
	// Selects a valid session first, so that a hostile id taken over by mistake would show as a
	// change.
	Call(TEXT("setsessionid"), {Str(SessionA)});
	// Some of these lead back to the real session: "../sessions/" plus the id resolves to its
	// file, and the upper-case id does too on a file system that ignores case. They must be
	// refused for their form, not because nothing is found.
	const TCHAR* Hostile[] = {TEXT(""), TEXT("../outside"), TEXT("../sessions/0f8fad5b-d9cb-469f-a165-70867728950e"), TEXT("0F8FAD5B-D9CB-469F-A165-70867728950E"),
		TEXT("0f8fad5b-d9cb-469f-a165-70867728950e/../../outside"), TEXT("/etc/passwd"), TEXT("0f8fad5b-d9cb-469f-a165-70867728950e.jsonl"), TEXT("x'); alert(1); ('")};
	for (const TCHAR* Id : Hostile)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Id));
		EXPECT_EQ(CallString(TEXT("loadsession"), {Str(Id)}), TEXT("[]"));
		EXPECT_FALSE(CallBool(TEXT("deletesession"), {Str(Id)}));
		Call(TEXT("setsessionid"), {Str(Id)});
		EXPECT_EQ(Module().CurrentSessionId, SessionA) << "no change";
	}
	// Both files must have survived the eight delete calls above.
	EXPECT_TRUE(FPaths::FileExists(FOrlixAISessionStorage::GetSessionFilePath(SessionA)));
	EXPECT_TRUE(FPaths::FileExists(FOrlixAISessionStorage::GetSessionsDirectory() / TEXT("../outside.jsonl")));
}

TEST_F(BridgeSessionsTest, TheTabStateIsThePagesTextExactly)
{
	// Before the first save the answer is an empty string, not an empty JSON array.
	EXPECT_EQ(CallString(TEXT("loadtabstate")), TEXT(""));
	// The \\n here is a backslash and an n within the JSON text. It must come back as these two
	// characters and not as a line break.
	const FString Json = TEXT("{\"tabs\":[{\"title\":\"привет 😀\",\"id\":\"a\"}],\"note\":\"line\\nbreak\"}");
	Call(TEXT("savetabstate"), {Str(Json)});
	EXPECT_EQ(CallString(TEXT("loadtabstate")), Json);
	TArray<uint8> Bytes;
	// Read as bytes, because loading the file as a string would consume a byte-order mark and hide
	// it.
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *(FPaths::ProjectSavedDir() / TEXT("OrlixAI/tabs.json"))));
	ASSERT_GE(Bytes.Num(), 1);
	EXPECT_EQ(Bytes[0], '{') << "UTF-8 without byte-order mark";
	// Much shorter than the first text, so any remainder of the old content would show up in the
	// next read.
	Call(TEXT("savetabstate"), {Str(TEXT("[]"))});
	EXPECT_EQ(CallString(TEXT("loadtabstate")), TEXT("[]")) << "replaced";
}

TEST_F(BridgeSessionsTest, OnlyRegularPlanFilesInsideThePlanFolderAreBuiltOrOpened)
{
	// The valid plan that is built and opened at the end, which shows that the refusals are not
	// simply a refusal of everything.
	const FString Plan = WritePlan(TEXT("add_door_ab12.plan.md"));
	const FScopedTempDirectory Outside;
	// Exists and has the right ending, so only its location can be the reason to refuse it.
	const FString OutsidePlan = Outside / TEXT("evil.plan.md");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("# Not ours"), *OutsidePlan));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("notes"), *(PlanDir() / TEXT("notes.md"))));
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(PlanDir() / TEXT("folder.plan.md")), true));
	// By its own path the link is in the plan folder and has the right ending. Only following it
	// reveals that it leads outside.
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*OutsidePlan), TCHAR_TO_UTF8(*(PlanDir() / TEXT("link.plan.md")))), 0);
	struct FCase
	{
		FString Path;
		const char* Why;
	};
	const FCase Refused[] = {
		{OutsidePlan, "outside the plan folder"},
		{PlanDir() / TEXT("../plans/../../../") + OutsidePlan, "climbs out"},
		{PlanDir() / TEXT("notes.md"), "not a plan file"},
		{PlanDir() / TEXT("missing.plan.md"), "missing"},
		{PlanDir() / TEXT("folder.plan.md"), "a folder"},
		{PlanDir() / TEXT("link.plan.md"), "a link that leads outside"},
		{TEXT("/etc/passwd"), "a system file"},
		{TEXT(""), "empty"},
	};
	// A plan run without a sign-in shows up as one more initial state, so this count tells whether
	// a call got as far as the gate.
	const int32 StatesBefore = CallsOf(TEXT("onInitialState")).Num();
	for (const FCase& Case : Refused)
	{
		SCOPED_TRACE(Case.Why);
		Call(TEXT("buildplan"), {Str(Case.Path)});
		// Asks for the default application, so a path let through by mistake would appear among
		// the opened addresses.
		Call(TEXT("openplanineditor"), {Str(Case.Path), Str(TEXT("system"))});
	}
	// Each of the 8 paths must be refused once by each call, the empty path included.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("BuildPlan: refused")), static_cast<int32>(UE_ARRAY_COUNT(Refused)));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("OpenPlanInEditor: refused")), static_cast<int32>(UE_ARRAY_COUNT(Refused)));
	EXPECT_EQ(CallsOf(TEXT("onInitialState")).Num(), StatesBefore) << "no run went to the sign-in gate";

	// Without a stored sign-in the gate turns a plan run into a fresh initial state.
	Call(TEXT("buildplan"), {Str(Plan)});
	// One more than before: the valid plan passed the path check and reached the gate.
	EXPECT_EQ(CallsOf(TEXT("onInitialState")).Num(), StatesBefore + 1);
	// The editor name is matched without regard to case, so this means the same as "system" above.
	Call(TEXT("openplanineditor"), {Str(Plan), Str(TEXT("SYSTEM"))});
	ASSERT_TRUE(WaitForOpenedUrls(1));
	EXPECT_EQ(OpenedUrls(), TArray<FString>{TEXT("file://") + Plan}) << "nothing else was opened";
}

TEST_F(BridgeSessionsTest, APlanOpensInTheChosenOrConfiguredEditorElseInTheDefaultApplication)
{
	const FString Plan = WritePlan(TEXT("p_1.plan.md"));
	FRecordingSourceCodeAccessor Code(TEXT("VisualStudioCode"), TEXT("Visual Studio Code"));
	// The third argument makes an editor that cannot open files; the fourth, on the next one,
	// makes an editor that accepts the request and then reports failure.
	FRecordingSourceCodeAccessor Unusable(TEXT("Xcode"), TEXT("Xcode"), false);
	FRecordingSourceCodeAccessor Failing(TEXT("Rider"), TEXT("Rider"), true, false);
	ISourceCodeAccessModule& SourceCodeAccess = FModuleManager::LoadModuleChecked<ISourceCodeAccessModule>(TEXT("SourceCodeAccess"));
	struct FCase
	{
		const TCHAR* EditorName;
		const TCHAR* Configured;
		// The editor that must receive the file, or null if none may. Together with the next field
		// it describes the failing editor, which is asked first and then followed by the default
		// application.
		FRecordingSourceCodeAccessor* Opens;
		bool bDefaultApplication;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("visualstudiocode"), TEXT(""), &Code, false, "a named editor, any case"},
		{TEXT(""), TEXT("VisualStudioCode"), &Code, false, "empty: the configured editor"},
		{TEXT("Xcode"), TEXT(""), nullptr, true, "an editor that cannot open files"},
		{TEXT("Rider"), TEXT(""), &Failing, true, "an editor that fails"},
		{TEXT("Emacs"), TEXT(""), nullptr, true, "no such editor"},
		{TEXT(""), TEXT(""), nullptr, true, "empty without a configured editor"},
	};
	// Runs over all cases, since the recorded addresses are not cleared between them. After the
	// six rows it stands at 0, 0, 1, 2, 3 and 4.
	int32 DefaultOpens = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Set anew for each row, so the editor configured for the second row does not catch the
		// later ones.
		SourceCodeAccess.SetAccessor(Case.Configured);
		const int32 Before = Case.Opens ? Case.Opens->OpenedFiles.Num() : 0;
		Call(TEXT("openplanineditor"), {Str(Plan), Str(Case.EditorName)});
		if (Case.Opens)
		{
			EXPECT_EQ(Case.Opens->OpenedFiles.Num(), Before + 1);
			EXPECT_EQ(Case.Opens->OpenedFiles.Last(), Plan);
		}
		DefaultOpens += Case.bDefaultApplication ? 1 : 0;
		ASSERT_TRUE(WaitForOpenedUrls(DefaultOpens));
		EXPECT_EQ(OpenedUrls().Num(), DefaultOpens);
	}
	// An editor that cannot open files must not even be asked, unlike the failing one.
	EXPECT_TRUE(Unusable.OpenedFiles.IsEmpty());
	// The module outlives this test while the accessors are local, so the choice is cleared before
	// they go out of scope.
	SourceCodeAccess.SetAccessor(NAME_None);
}

TEST_F(BridgeSessionsTest, ProjectContextIsCreatedAndOpenedAndImportsTakeOnlyStringIds)
{
	const TSharedPtr<FJsonObject> Status = ParseObject(CallString(TEXT("getprojectcontextstatus")));
	ASSERT_TRUE(Status.IsValid());
	EXPECT_FALSE(Status->GetBoolField(TEXT("has_context")));
	EXPECT_FALSE(Status->GetBoolField(TEXT("onboarding_dismissed")));
	Call(TEXT("dismissonboarding"));
	EXPECT_TRUE(Module().Config.bOnboardingDismissed);
	// The dismissal must show in the import sources' reply as well as in the configuration.
	EXPECT_TRUE(ParseObject(CallString(TEXT("getimportsources")))->GetBoolField(TEXT("onboarding_dismissed")));

	// An empty list, text that is not JSON, a list without a usable string, and an object in place
	// of a list. Each must still give a well-formed reply that reports nothing imported.
	for (const TCHAR* Ids : {TEXT("[]"), TEXT("not json"), TEXT("[1,2,null,\"\"]"), TEXT("{\"id\":\"CLAUDE.md\"}")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Ids));
		const TSharedPtr<FJsonObject> Import = ParseObject(CallString(TEXT("importsources"), {Str(Ids)}));
		ASSERT_TRUE(Import.IsValid());
		EXPECT_TRUE(Import->GetArrayField(TEXT("imported_from")).IsEmpty());
	}

	const FString Created = CallString(TEXT("initprojectcontext"));
	const TSharedPtr<FJsonObject> Init = ParseObject(Created);
	ASSERT_TRUE(Init.IsValid());
	// Any status but "failed" is accepted; what counts is the file checked below.
	EXPECT_NE(Init->GetStringField(TEXT("status")), TEXT("failed")) << TCHAR_TO_UTF8(*Created);
	const FString AgentsFile = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() / TEXT("AGENTS.md"));
	EXPECT_TRUE(FPaths::FileExists(AgentsFile));
	// Looks for this one address without ruling out others, and pumps the game thread because the
	// opening may not be recorded when the call returns.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return OpenedUrls().Contains(TEXT("file://") + AgentsFile); }));
}

TEST_F(BridgeSessionsTest, AskingForTheReviewStateWithNothingToReviewSendsNothing)
{
	// Counts every script run in the page and not one callback, so a message of any kind would be
	// noticed.
	const int32 Before = Panel->WebBrowser->GetExecutedScripts().Num();
	Call(TEXT("requestdiffstate"));
	EXPECT_EQ(Panel->WebBrowser->GetExecutedScripts().Num(), Before);
}
