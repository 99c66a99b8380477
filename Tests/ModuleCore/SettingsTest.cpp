/*
 * Every test works in a home folder of its own, so settings on the machine are neither read nor
 * changed. Text or bytes are put at .orlix/settings.json, LoadSettings fills Config from them,
 * SaveSettings writes Config back, and the helpers read the file again to compare. The scoped home
 * must exist before the module loads or saves, because the settings path is derived from it.
 * Warnings are checked by counting the lines captured in the log.
 */
#include "OrlixAIModule.h"
#include "LogCapture.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
	// Returns void because ASSERT_TRUE needs that. A failed write ends this helper only, and the
	// calling test goes on.
	void WriteSettings(const FScopedHomeDirectory& Home, const FString& Text)
	{
		IFileManager::Get().MakeDirectory(*(Home / TEXT(".orlix")), true);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Home / TEXT(".orlix/settings.json")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	}

	// A missing file gives an empty text. The loader decodes by the byte order mark, so the
	// encoding cannot be seen here; ReadSettingsBytes is for that.
	FString ReadSettingsText(const FScopedHomeDirectory& Home)
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *(Home / TEXT(".orlix/settings.json")));
		return Text;
	}

	TArray<uint8> ReadSettingsBytes(const FScopedHomeDirectory& Home)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *(Home / TEXT(".orlix/settings.json")));
		return Bytes;
	}

	// The mask drops the file type bits: a folder's mode 040700 becomes 0700. A path that cannot
	// be examined gives 0, which no expected mode equals.
	uint32 SettingsFileModeOf(const FString& Path)
	{
		struct stat Info;
		return stat(TCHAR_TO_UTF8(*Path), &Info) == 0 ? (Info.st_mode & 0777) : 0;
	}
}

TEST(SettingsTest, WithoutAFileTheConfigurationKeepsItsDefaults)
{
	FScopedHomeDirectory Home;
	FOrlixAIModule Module;
	Module.LoadSettings();
	EXPECT_EQ(Module.Config.Model, FString(TEXT("claude-sonnet-4-6")));
	EXPECT_EQ(Module.Config.ThinkingMode, EThinkingMode::Adaptive);
	EXPECT_EQ(Module.Config.EffortLevel, EEffortLevel::Medium);
	EXPECT_EQ(Module.Config.ThinkingBudgetTokens, 10000);
	// Loading must not create the configuration folder as a side effect.
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(Home / TEXT(".orlix"))));
}

TEST(SettingsTest, EachKeyFollowsItsReadRule)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* Json;
		// Looks at the loaded configuration only. For an ignored key the expected value is the
		// default, such as 10000 for the budget.
		TFunction<bool(const FOrlixAIAgentConfig&)> Check;
	};
	// The budget rows show both ends of the range: 0 and -100 leave 10000 in place, 12000 is taken
	// as it is, and 1e30 becomes MAX_int32, 2147483647, instead of wrapping round.
	const FCase Cases[] = {
		{"an alias loads the canonical id", TEXT("{\"model\":\"sonnet\"}"), [](const FOrlixAIAgentConfig& C) { return C.Model == TEXT("claude-sonnet-4-6"); }},
		{"an unknown model keeps the default", TEXT("{\"model\":\"gpt-0\"}"), [](const FOrlixAIAgentConfig& C) { return C.Model == TEXT("claude-sonnet-4-6"); }},
		{"an unknown thinking word is adaptive", TEXT("{\"thinking_mode\":\"whatever\"}"), [](const FOrlixAIAgentConfig& C) { return C.ThinkingMode == EThinkingMode::Adaptive; }},
		{"off is disabled", TEXT("{\"thinking_mode\":\"off\"}"), [](const FOrlixAIAgentConfig& C) { return C.ThinkingMode == EThinkingMode::Disabled; }},
		{"budget 0 is ignored", TEXT("{\"thinking_budget_tokens\":0}"), [](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 10000; }},
		{"budget -100 is ignored", TEXT("{\"thinking_budget_tokens\":-100}"), [](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 10000; }},
		{"budget 12000 loads", TEXT("{\"thinking_budget_tokens\":12000}"), [](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == 12000; }},
		{"a huge budget saturates", TEXT("{\"thinking_budget_tokens\":1e30}"), [](const FOrlixAIAgentConfig& C) { return C.ThinkingBudgetTokens == MAX_int32; }},
		{"effort in capitals loads", TEXT("{\"effort_level\":\"HIGH\"}"), [](const FOrlixAIAgentConfig& C) { return C.EffortLevel == EEffortLevel::High; }},
		{"an unknown effort is ignored", TEXT("{\"effort_level\":\"extreme\"}"), [](const FOrlixAIAgentConfig& C) { return C.EffortLevel == EEffortLevel::Medium; }},
		{"booleans load", TEXT("{\"fast_mode\":true,\"onboarding_dismissed\":true,\"codex_notice_seen\":true}"),
			[](const FOrlixAIAgentConfig& C) { return C.bFastMode && C.bOnboardingDismissed && C.bCodexNoticeSeen; }},
		{"a mistyped boolean is ignored", TEXT("{\"fast_mode\":[1]}"), [](const FOrlixAIAgentConfig& C) { return !C.bFastMode; }},
		{"keys are found ignoring case", TEXT("{\"PLAN_EDITOR\":\"Xcode\"}"), [](const FOrlixAIAgentConfig& C) { return C.PlanEditor == TEXT("Xcode"); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new home and a new module for each case keep a value loaded by one from passing for
		// the result of the next.
		FScopedHomeDirectory Home;
		WriteSettings(Home, Case.Json);
		FOrlixAIModule Module;
		Module.LoadSettings();
		EXPECT_TRUE(Case.Check(Module.Config));
	}
}

TEST(SettingsTest, UnknownModelAndUnparsableFileWarn)
{
	FScopedHomeDirectory Home;
	// The capture starts before the first load, and the expected count of 1 means that the warning
	// comes once, not merely at some point.
	FLogCapture Log;
	WriteSettings(Home, TEXT("{\"model\":\"gpt-0\"}"));
	FOrlixAIModule Module;
	Module.LoadSettings();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Unknown model 'gpt-0' in settings.json, using default")), 1);

	// The same module loads again. Its configuration still holds the defaults, since the unknown
	// model was not taken over, and those are what the save below writes.
	WriteSettings(Home, TEXT("not json"));
	Module.LoadSettings();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to parse settings.json")), 1);

	// The next save replaces the broken file with a fresh object of the eight keys.
	Module.SaveSettings();
	// Compares the whole file, so the order of the keys, the tab indentation and the missing
	// newline at the end are all fixed.
	EXPECT_EQ(ReadSettingsText(Home),
		FString(TEXT("{\n\t\"model\": \"claude-sonnet-4-6\",\n\t\"thinking_mode\": \"adaptive\",\n\t\"thinking_budget_tokens\": 10000,\n"
			"\t\"effort_level\": \"medium\",\n\t\"fast_mode\": false,\n\t\"onboarding_dismissed\": false,\n\t\"codex_notice_seen\": false,\n"
			"\t\"plan_editor\": \"\"\n}")));
}

TEST(SettingsTest, SaveKeepsUnknownKeysInPlaceAndStoresTheCanonicalModel)
{
	FScopedHomeDirectory Home;
	// The unknown keys stand before and after a known one, to show that saving updates the model
	// where it is and does not move it to the end.
	WriteSettings(Home, TEXT("{\"theme\":\"dark\",\"model\":\"opus\",\"extra\":{\"a\":1}}"));
	FOrlixAIModule Module;
	Module.LoadSettings();
	Module.SaveSettings();
	const FString Text = ReadSettingsText(Home);
	// The text stops at the opening quote of the model, so the test does not depend on which id
	// "opus" stands for. The next check only requires that the alias itself is gone.
	EXPECT_TRUE(Text.StartsWith(TEXT("{\n\t\"theme\": \"dark\",\n\t\"model\": \""))) << TCHAR_TO_UTF8(*Text);
	EXPECT_FALSE(Text.Contains(TEXT("\"opus\"")));
	// The space after the colon shows that the nested object was written out anew with its content
	// kept.
	EXPECT_TRUE(Text.Contains(TEXT("\"a\": 1"))) << TCHAR_TO_UTF8(*Text);
}

TEST(SettingsTest, NonAsciiTextIsWrittenAsUtf16AndReadBack)
{
	FScopedHomeDirectory Home;
	FOrlixAIModule Module;
	Module.Config.PlanEditor = TEXT("Редактор 編集");
	Module.SaveSettings();
	// The folder did not exist before the save, so this is the mode the save gives it: access for
	// the owner alone.
	EXPECT_EQ(SettingsFileModeOf(Home / TEXT(".orlix")), 0700u);
	const TArray<uint8> Bytes = ReadSettingsBytes(Home);
	ASSERT_GE(Bytes.Num(), 2);
	// FF FE is the byte order mark of little-endian UTF-16. The length is asserted first because
	// both bytes are read by index.
	EXPECT_EQ(Bytes[0], 0xFF);
	EXPECT_EQ(Bytes[1], 0xFE);

	// A second module has only the file to take the value from, so the text must have survived the
	// way out and back.
	FOrlixAIModule Reloaded;
	Reloaded.LoadSettings();
	EXPECT_EQ(Reloaded.Config.PlanEditor, FString(TEXT("Редактор 編集")));

	Module.Config.PlanEditor = TEXT("Xcode");
	Module.SaveSettings();
	// Once the text is plain ASCII again the file begins directly with the brace, without a mark:
	// the encoding is chosen at each save.
	EXPECT_EQ(ReadSettingsBytes(Home)[0], '{');
}

TEST(SettingsTest, ConfigFolderPrefersOrlixAndFallsBackToOrlixai)
{
	FScopedHomeDirectory Home;
	// Neither folder exists yet, so .orlix is the answer. The folders are then added one at a
	// time, and the order matters: .orlixai counts only while it stands alone. The answer changes
	// within one process, so it is not remembered between calls.
	EXPECT_EQ(FOrlixAIModule::GetConfigDir(), Home / TEXT(".orlix"));
	IFileManager::Get().MakeDirectory(*(Home / TEXT(".orlixai")), true);
	EXPECT_EQ(FOrlixAIModule::GetConfigDir(), Home / TEXT(".orlixai"));
	IFileManager::Get().MakeDirectory(*(Home / TEXT(".orlix")), true);
	EXPECT_EQ(FOrlixAIModule::GetConfigDir(), Home / TEXT(".orlix"));
	EXPECT_EQ(FOrlixAIModule::GetSettingsPath(), Home / TEXT(".orlix/settings.json"));
}

TEST(SettingsTest, ASaveThatCannotBeWrittenWarnsAndKeepsNothingHalfDone)
{
	FScopedHomeDirectory Home;
	// A non-empty folder where the file belongs: the temporary file is written, the rename over it fails.
	const FString SettingsPath = Home / TEXT(".orlix/settings.json");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(SettingsPath / TEXT("in-the-way")), true));
	FOrlixAIModule Module;
	FLogCapture Log;
	Module.SaveSettings();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to save settings to ") + SettingsPath), 1);
	// A failed save must not also log the line that reports success.
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Saved settings to ")), 0);
	TArray<FString> Left;
	// Lists files only, so the folder standing at settings.json is not counted while a leftover
	// temporary file would be.
	IFileManager::Get().FindFiles(Left, *(Home / TEXT(".orlix/*")), true, false);
	EXPECT_TRUE(Left.IsEmpty()) << "no temporary file stays behind";

	// A home whose configuration folder cannot be made.
	FScopedHomeDirectory FileAsFolder;
	// A plain file takes the name of the folder, so the folder cannot be created and the save
	// fails before any settings file could be written.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not a folder"), *(FileAsFolder / TEXT(".orlix"))));
	FLogCapture NoFolderLog;
	// The same module now reports a path in the second home, so the path is worked out at each
	// save and not kept from the first.
	Module.SaveSettings();
	EXPECT_EQ(NoFolderLog.Count(ELogVerbosity::Warning, TEXT("Failed to save settings to ") + (FileAsFolder / TEXT(".orlix/settings.json"))), 1);
}

TEST(SettingsTest, TemporaryFilesLeftByAKilledSaveGoAtTheNextSave)
{
	FScopedHomeDirectory Home;
	// The name has the form settings.json.<32 hex digits>.tmp, and the content breaks off in the
	// middle of an object, as when a save was interrupted.
	const FString Stale = Home / TEXT(".orlix/settings.json.9F86D081884C7D659A2FEAA0C55AD015.tmp");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"model\":"), *Stale));
	FOrlixAIModule Module;
	Module.SaveSettings();
	EXPECT_FALSE(IFileManager::Get().FileExists(*Stale));
	TArray<FString> Left;
	IFileManager::Get().FindFiles(Left, *(Home / TEXT(".orlix/*")), true, false);
	// Exactly one file may remain: the stale one is gone, and the temporary file of this save has
	// become settings.json.
	EXPECT_EQ(Left, TArray<FString>({TEXT("settings.json")}));
}
