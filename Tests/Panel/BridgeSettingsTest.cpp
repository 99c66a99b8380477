// The bridge's settings calls through the page's binding: model and reasoning settings stored in the run
// configuration and the settings file, the provider's API key in the key store, the source-code editors.

#include "BridgeTestSupport.h"

#include "HAL/FileManager.h"
#include "ISourceCodeAccessModule.h"
#include "OrlixAIAgent.h"
#include "OrlixAIKeyStore.h"
#include "RecordingSourceCodeAccessor.h"
#include "SlateTestUtils.h"
#include "StringPrinters.h"
#include <thread>

using namespace BridgeTest;

namespace
{
	// Calls the settings functions by name through the fixture's Call helpers, then compares each
	// answer with the state behind it: the module's Config, the JSON settings file, the key store,
	// files on disk or the open windows. The fixture selects claude-sonnet-4-6 before a test
	// starts, and tests that need another provider's key change Config.Model first, because the
	// model decides which key setapikey touches. The rows of a table share one module, so a row
	// starts from whatever the rows before it left.
	class BridgeSettingsTest : public FBridgeTest
	{
	protected:
		/** The settings file as JSON; null when there is none. */
		TSharedPtr<FJsonObject> SettingsFile() const
		{
			FString Text;
			// A missing file is an ordinary answer and gives null, so callers assert on the
			// pointer before they read fields. Text that is not JSON is different: ParseObject
			// records a failed expectation for it.
			if (!FFileHelper::LoadFileToString(Text, *FOrlixAIModule::GetSettingsPath()))
			{
				return nullptr;
			}
			return ParseObject(Text);
		}
	};
}

// A refused value has to show twice: the setter answers with empty text and the getter still gives
// the earlier value. The order of the rows therefore matters. "no-such-model" expects the Sonnet
// id stored by the row above it, and "ultra" expects the "high" stored just before.
TEST_F(BridgeSettingsTest, SettersStoreAcceptedValuesInTheConfigurationAndTheSettingsFileAndRefuseOthers)
{
	const FString Sonnet = FOrlixAIAgent::ResolveModelAlias(TEXT("sonnet"));
	// An empty id would look the same as the answer for a refused name, and the first two rows
	// could no longer be told apart.
	ASSERT_FALSE(Sonnet.IsEmpty());
	// Differs from 10000, so the budget check after the loop can pass only if "enabled,10000"
	// really stored its number.
	Module().Config.ThinkingBudgetTokens = 2000;
	struct FCase
	{
		const TCHAR* Setter;
		const TCHAR* Argument;
		// The normalised value the setter reports, such as "high" for "  High ", or empty text for
		// a refusal.
		FString Answer;
		const TCHAR* Getter;
		FString GetterAnswer;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("setmodel"), TEXT("sonnet"), Sonnet, TEXT("getmodel"), Sonnet, "an alias resolves to its model id"},
		{TEXT("setmodel"), TEXT("no-such-model"), TEXT(""), TEXT("getmodel"), Sonnet, "an unknown name changes nothing"},
		{TEXT("setthinkingmode"), TEXT("enabled,10000"), TEXT("enabled"), TEXT("getthinkingmode"), TEXT("enabled"), "mode and budget"},
		{TEXT("setthinkingmode"), TEXT("off"), TEXT("disabled"), TEXT("getthinkingmode"), TEXT("disabled"), "off means disabled"},
		{TEXT("setthinkingmode"), TEXT(""), TEXT("adaptive"), TEXT("getthinkingmode"), TEXT("adaptive"), "anything else is adaptive"},
		{TEXT("seteffortlevel"), TEXT("  High "), TEXT("high"), TEXT("geteffortlevel"), TEXT("high"), "trimmed, any case"},
		{TEXT("seteffortlevel"), TEXT("ultra"), TEXT(""), TEXT("geteffortlevel"), TEXT("high"), "not one of the five levels"},
		{TEXT("setfastmode"), TEXT("TRUE"), TEXT("on"), TEXT("getfastmode"), TEXT("on"), "true in capitals"},
		{TEXT("setfastmode"), TEXT("0"), TEXT("off"), TEXT("getfastmode"), TEXT("off"), "0 is off"},
		{TEXT("setfastmode"), TEXT("maybe"), TEXT(""), TEXT("getfastmode"), TEXT("off"), "another word changes nothing"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(CallString(Case.Setter, {Str(Case.Argument)}), Case.Answer);
		EXPECT_EQ(CallString(Case.Getter), Case.GetterAnswer);
	}
	// The two mode changes after "enabled,10000" carry no budget, and the 10000 must outlive them.
	EXPECT_EQ(Call(TEXT("getthinkingbudgettokens"))->AsNumber(), 10000.0);

	// Read once after the last row, so the file must hold the final accepted value of each
	// setting: "adaptive" from the empty mode, "high" because "ultra" was refused, and false from
	// "0".
	const TSharedPtr<FJsonObject> Saved = SettingsFile();
	ASSERT_TRUE(Saved.IsValid());
	EXPECT_EQ(Saved->GetStringField(TEXT("model")), Sonnet);
	EXPECT_EQ(Saved->GetStringField(TEXT("thinking_mode")), TEXT("adaptive"));
	EXPECT_EQ(Saved->GetNumberField(TEXT("thinking_budget_tokens")), 10000.0);
	EXPECT_EQ(Saved->GetStringField(TEXT("effort_level")), TEXT("high"));
	EXPECT_FALSE(Saved->GetBoolField(TEXT("fast_mode")));
}

TEST_F(BridgeSettingsTest, AThinkingBudgetUnderOneOrWithoutDigitsKeepsTheStoredOne)
{
	Module().Config.ThinkingBudgetTokens = 4096;
	// The part after the comma is zero, negative, letters or nothing at all. None of these may
	// replace the 4096, whatever mode stands before the comma.
	for (const TCHAR* Mode : {TEXT("enabled,0"), TEXT("enabled,-5"), TEXT("budget,abc"), TEXT("adaptive,")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Mode));
		Call(TEXT("setthinkingmode"), {Str(Mode)});
		EXPECT_EQ(Module().Config.ThinkingBudgetTokens, 4096);
	}
	// The counterpart to the loop: a usable number does move the budget from 4096 to 5000, so the
	// unchanged values above come from refusing bad numbers and not from a setter that stores
	// none.
	EXPECT_EQ(CallString(TEXT("setthinkingmode"), {Str(TEXT("adaptive,5000"))}), TEXT("adaptive"));
	EXPECT_EQ(Module().Config.ThinkingBudgetTokens, 5000) << "the budget is stored whatever the mode";
}

TEST_F(BridgeSettingsTest, TheModelListIsTheRegistrysRowsInOrderAsJson)
{
	// Taken from the registry at run time, so the test keeps holding when models are added or
	// reordered.
	const TArray<FOrlixAIAgent::FModelAliasInfo> Expected = FOrlixAIAgent::GetAvailableModels();
	const TArray<TSharedPtr<FJsonValue>> Rows = ParseArray(CallString(TEXT("getavailablemodels")));
	// Has to stop the test, because the loop runs over Rows but also indexes Expected: a longer
	// answer would read past the end of Expected.
	ASSERT_EQ(Rows.Num(), Expected.Num());
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		const TSharedPtr<FJsonObject> Row = Rows[Index]->AsObject();
		ASSERT_TRUE(Row.IsValid());
		EXPECT_EQ(Row->GetStringField(TEXT("alias")), Expected[Index].Alias);
		EXPECT_EQ(Row->GetStringField(TEXT("model_id")), Expected[Index].ModelId);
		EXPECT_EQ(Row->GetStringField(TEXT("display_name")), Expected[Index].DisplayName);
		EXPECT_EQ(Row->GetNumberField(TEXT("context_window")), static_cast<double>(Expected[Index].ContextWindow));
		EXPECT_EQ(Row->GetStringField(TEXT("tier")), Expected[Index].Tier);
		EXPECT_EQ(Row->GetStringField(TEXT("recommended_effort")), Expected[Index].RecommendedEffort);
	}
}

// Each row picks a model and, through it, the Config field and key store entry that the general
// key calls must use. The loop then takes one key through its whole life: absent, refused as
// blank, stored without its outer spaces, and cleared.
TEST_F(BridgeSettingsTest, TheKeyOfTheCurrentModelsProviderIsStoredTrimmedAndClearedBackToTheEnvironment)
{
	// Fixed values for the length of the test, since keys in the machine's own environment would
	// otherwise decide what clearing falls back to. OpenAI is given null, so its rows expect an
	// empty field afterwards while the other two expect the variable's text.
	FScopedEnvironmentVariable AnthropicEnv(TEXT("ANTHROPIC_API_KEY"), TEXT("sk-env-anthropic"));
	FScopedEnvironmentVariable OpenAIEnv(TEXT("OPENAI_API_KEY"), nullptr);
	FScopedEnvironmentVariable MinimaxEnv(TEXT("MINIMAX_API_KEY"), TEXT("mm-env"));
	struct FCase
	{
		const TCHAR* Model;
		// A pointer to member, which lets one loop body empty and read a different key field for
		// each row.
		FString FOrlixAIAgentConfig::*Field;
		bool (*Load)(FString&);
		const TCHAR* AfterClear;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("gpt-5"), &FOrlixAIAgentConfig::OpenAIApiKey, &OrlixAIKeyStore::LoadOpenAIKey, TEXT(""), "a GPT model needs the OpenAI key"},
		{TEXT("codex-mini-latest"), &FOrlixAIAgentConfig::OpenAIApiKey, &OrlixAIKeyStore::LoadOpenAIKey, TEXT(""), "so does a Codex model"},
		{TEXT("MiniMax-M2"), &FOrlixAIAgentConfig::MinimaxApiKey, &OrlixAIKeyStore::LoadMinimaxKey, TEXT("mm-env"), "a MiniMax model"},
		{TEXT("claude-sonnet-4-6"), &FOrlixAIAgentConfig::AnthropicApiKey, &OrlixAIKeyStore::LoadAnthropicKey, TEXT("sk-env-anthropic"), "any other"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Module().Config.Model = Case.Model;
		// The MiniMax and Anthropic variables are still set at this point, so the false expected
		// next shows that hasapikey goes by this field and not by the environment.
		Module().Config.*Case.Field = FString();
		EXPECT_FALSE(CallBool(TEXT("hasapikey")));
		EXPECT_FALSE(CallBool(TEXT("setapikey"), {Str(TEXT(" \t "))})) << "blank";
		EXPECT_TRUE(CallBool(TEXT("setapikey"), {Str(TEXT("  key-1  "))}));
		EXPECT_EQ(Module().Config.*Case.Field, TEXT("key-1"));
		// Read back through the key store itself, as the Config field alone would not show that
		// the key was stored.
		FString Stored;
		EXPECT_TRUE(Case.Load(Stored));
		EXPECT_EQ(Stored, TEXT("key-1"));
		EXPECT_TRUE(CallBool(TEXT("hasapikey")));

		Call(TEXT("clearapikey"));
		EXPECT_FALSE(Case.Load(Stored)) << "the stored key is gone";
		EXPECT_EQ(Module().Config.*Case.Field, Case.AfterClear) << "the environment's key takes its place";
	}
}

TEST_F(BridgeSettingsTest, StoringTheAnthropicKeyRemovesTheLegacyKeyFilesEvenReadOnly)
{
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Home / TEXT(".orlix")), true));
	const FString Primary = FOrlixAIModule::GetCredentialsPath();
	const FString Legacy = FOrlixAIModule::GetLegacyCredentialsPath();
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("sk-old"), *Primary));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("sk-old"), *Legacy));
	// Takes away write permission, so the removal has to work for a file that is marked read-only.
	chmod(TCHAR_TO_UTF8(*Legacy), 0444);
	Module().Config.Model = TEXT("gpt-5");
	ASSERT_TRUE(CallBool(TEXT("setapikey"), {Str(TEXT("sk-openai"))}));
	EXPECT_TRUE(FPaths::FileExists(Primary)) << "only an Anthropic key replaces them";

	// The same call now concerns the Anthropic key, and both files must be gone when it returns.
	Module().Config.Model = TEXT("claude-sonnet-4-6");
	ASSERT_TRUE(CallBool(TEXT("setapikey"), {Str(TEXT("sk-new"))}));
	EXPECT_FALSE(FPaths::FileExists(Primary));
	EXPECT_FALSE(FPaths::FileExists(Legacy));
}

// The fixture's Claude model makes this the Anthropic key. A failed write must leave Config
// untouched; otherwise the session would run on a key that the store does not hold.
TEST_F(BridgeSettingsTest, AKeyTheStoreCannotWriteIsRefusedAndTheOldOneKept)
{
	Module().Config.AnthropicApiKey = TEXT("sk-old");
	// A file where the configuration folder should be: nothing can be written into it.
	ASSERT_TRUE(IFileManager::Get().DeleteDirectory(*(Home / TEXT(".orlix")), false, true));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Home / TEXT(".orlix"))));
	EXPECT_FALSE(CallBool(TEXT("setapikey"), {Str(TEXT("sk-new"))}));
	EXPECT_EQ(Module().Config.AnthropicApiKey, TEXT("sk-old"));
}

TEST_F(BridgeSettingsTest, NoticeAndPlanEditorPersistAndOnlyUsableSourceCodeEditorsAreListed)
{
	EXPECT_FALSE(CallBool(TEXT("iscodexnoticeseen")));
	Call(TEXT("markcodexnoticeseen"));
	EXPECT_TRUE(CallBool(TEXT("iscodexnoticeseen")));
	EXPECT_EQ(CallString(TEXT("getcodexenvwarning")), TEXT(""));

	// The double quotes test both routes of the text: out and back through the binding, and as an
	// escaped string in the settings file that a JSON parser reads below.
	Call(TEXT("setplaneditor"), {Str(TEXT("Rider \"x\""))});
	EXPECT_EQ(CallString(TEXT("getplaneditor")), TEXT("Rider \"x\"")) << "stored unchanged";
	const TSharedPtr<FJsonObject> Saved = SettingsFile();
	ASSERT_TRUE(Saved.IsValid());
	EXPECT_TRUE(Saved->GetBoolField(TEXT("codex_notice_seen")));
	EXPECT_EQ(Saved->GetStringField(TEXT("plan_editor")), TEXT("Rider \"x\""));

	// With no editor registered the answer is an empty JSON array, not empty text, so it can still
	// be parsed.
	EXPECT_EQ(CallString(TEXT("getsourcecodeeditors")), TEXT("[]"));
	// Creating these objects is what puts them on the list, so they must stay alive until the
	// call. Xcode, created with false, stands between the other two and must be left out without
	// disturbing their order.
	FRecordingSourceCodeAccessor Code(TEXT("VisualStudioCode"), TEXT("Visual \"Studio\" Code"));
	FRecordingSourceCodeAccessor Missing(TEXT("Xcode"), TEXT("Xcode"), false);
	FRecordingSourceCodeAccessor Rider(TEXT("Rider"), TEXT("JetBrains Rider"));
	EXPECT_EQ(CallString(TEXT("getsourcecodeeditors")),
		TEXT("[{\"name\":\"VisualStudioCode\",\"label\":\"Visual \\\"Studio\\\" Code\"},{\"name\":\"Rider\",\"label\":\"JetBrains Rider\"}]"))
		<< "compact, in registration order, without editors that cannot open files";
}

TEST_F(BridgeSettingsTest, TheKeyWindowOpensOnTheGameThreadAlsoWhenAskedFromAnother)
{
	OrlixSlateTest::FScopedSlateApplication Slate;
	Call(TEXT("opensettings"));
	EXPECT_EQ(OrlixSlateTest::FindWindowsByTitle(TEXT("Orlix Settings")).Num(), 1);

	// The worker is joined while Panel still holds the bridge, so the raw pointer stays valid for
	// the whole call.
	UOrlixAIBridge* Bridge = Panel->Bridge.Get();
	std::thread Worker([Bridge] { Bridge->OpenSettings(); });
	// The worker has returned from OpenSettings before the windows are counted. The count is still
	// 1 because the request waits for the game thread, which has not been pumped yet.
	Worker.join();
	EXPECT_EQ(OrlixSlateTest::FindWindowsByTitle(TEXT("Orlix Settings")).Num(), 1) << "not opened off the game thread";
	// Pumping lets the waiting request run. It opens a second window beside the first, hence 2.
	ASSERT_TRUE(PumpGameThreadUntil([] { return OrlixSlateTest::FindWindowsByTitle(TEXT("Orlix Settings")).Num() == 2; }));
}
