#include "OrlixAIKeyStore.h"
#include "OrlixAIModule.h"
#include "OrlixAISessionStorage.h"

#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include <gtest/gtest.h>

namespace
{
	const TCHAR* const MissingKeyWarning = TEXT("No API key found (checked ANTHROPIC_API_KEY env var and encrypted keystore)");
	const TCHAR* const MigratedLine = TEXT("Migrated plaintext API key to encrypted keystore");

	/** A project and a home folder of their own, with the start-up's key and retention variables unset. */
	class FSessionsAndKeysStartupTest : public ::testing::Test
	{
	protected:
		void SetUp() override { FPaths::SetProjectFilePath(Project / TEXT("Demo.uproject")); }
		void TearDown() override
		{
			// Start-up loads the editor modules it extends; unload them as the editor does when it exits.
			FModuleManager::Get().UnloadModulesAtShutdown();
			FPaths::SetProjectFilePath(FString());
		}

		/** Starts and shuts down a module, returning its configuration. */
		FOrlixAIAgentConfig StartModule()
		{
			FOrlixAIModule Module;
			Module.StartupModule();
			const FOrlixAIAgentConfig Config = Module.Config;
			Module.ShutdownModule();
			return Config;
		}

		FString SessionFile(const TCHAR* Name) const { return FOrlixAISessionStorage::GetSessionsDirectory() / Name; }

		void WriteText(const FString& Path, const FString& Text) const
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
		}

		FScopedTempDirectory Project;
		FScopedHomeDirectory Home;
		FScopedEnvironmentVariable Retention{TEXT("ORLIXAI_SESSION_RETENTION_DAYS"), nullptr};
		FScopedEnvironmentVariable AnthropicKey{TEXT("ANTHROPIC_API_KEY"), nullptr};
		FScopedEnvironmentVariable OpenAIKey{TEXT("OPENAI_API_KEY"), nullptr};
		FScopedEnvironmentVariable MinimaxKey{TEXT("MINIMAX_API_KEY"), nullptr};
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(FindFreeLoopbackPort())};
		FLogCapture Log;
	};
}

TEST_F(FSessionsAndKeysStartupTest, SweepsSessionsWithTheRetentionFromTheEnvironment)
{
	struct FCase
	{
		const TCHAR* Value;
		int32 ExpectedDays;
		bool bNotNumeric;
	};
	const FCase Cases[] = {
		{nullptr, 30, false},
		{TEXT(""), 30, false},
		{TEXT("7"), 7, false},
		{TEXT("+7"), 7, false},
		{TEXT("2.9"), 2, false},
		{TEXT("-3"), 0, false},
		{TEXT("seven"), 30, true},
		{TEXT(" 7"), 30, true},
		{TEXT("7d"), 30, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value ? TCHAR_TO_UTF8(Case.Value) : "unset");
		const FScopedEnvironmentVariable Retention(TEXT("ORLIXAI_SESSION_RETENTION_DAYS"), Case.Value);
		const FLogCapture CaseLog;
		const FString Old = SessionFile(TEXT("old.jsonl"));
		WriteText(Old, TEXT("{}\n"));
		ASSERT_TRUE(IFileManager::Get().SetTimeStamp(*Old, FDateTime::UtcNow() - FTimespan::FromDays(10)));

		StartModule();
		const bool bDeleted = Case.ExpectedDays >= 1 && Case.ExpectedDays < 10;
		EXPECT_EQ(IFileManager::Get().FileExists(*Old), !bDeleted);
		EXPECT_EQ(CaseLog.Count(ELogVerbosity::Log, FString::Printf(TEXT("Session sweep: deleted=%d, kept=%d, rechmodded=%d (retention=%dd)"),
			bDeleted ? 1 : 0, bDeleted ? 0 : 1, bDeleted ? 0 : 1, Case.ExpectedDays)), 1);
		EXPECT_EQ(CaseLog.Count(ELogVerbosity::Warning, FString::Printf(TEXT("ORLIXAI_SESSION_RETENTION_DAYS=%s not numeric; using default 30"),
			Case.Value ? Case.Value : TEXT(""))), Case.bNotNumeric ? 1 : 0);
	}
}

TEST_F(FSessionsAndKeysStartupTest, StoredKeysAreUsedUnlessTheEnvironmentHasOne)
{
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(TEXT("sk-ant-stored")));
	ASSERT_TRUE(OrlixAIKeyStore::SaveOpenAIKey(TEXT("sk-openai-stored")));
	ASSERT_TRUE(OrlixAIKeyStore::SaveMinimaxKey(TEXT("mm-stored")));

	const FOrlixAIAgentConfig Stored = StartModule();
	EXPECT_EQ(Stored.AnthropicApiKey, FString(TEXT("sk-ant-stored")));
	EXPECT_EQ(Stored.OpenAIApiKey, FString(TEXT("sk-openai-stored")));
	EXPECT_EQ(Stored.MinimaxApiKey, FString(TEXT("mm-stored")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);

	const FScopedEnvironmentVariable Anthropic(TEXT("ANTHROPIC_API_KEY"), TEXT("sk-ant-env"));
	const FScopedEnvironmentVariable Minimax(TEXT("MINIMAX_API_KEY"), TEXT("mm-env"));
	const FLogCapture EnvLog;
	const FOrlixAIAgentConfig FromEnv = StartModule();
	EXPECT_EQ(FromEnv.AnthropicApiKey, FString(TEXT("sk-ant-env")));
	EXPECT_EQ(FromEnv.OpenAIApiKey, FString(TEXT("sk-openai-stored")));
	EXPECT_EQ(FromEnv.MinimaxApiKey, FString(TEXT("mm-env")));
	EXPECT_EQ(EnvLog.Count(ELogVerbosity::Warning,
		TEXT("ANTHROPIC_API_KEY env var is set; ignoring stored Anthropic key. Unset the env var to use the key from /login.")), 1);
	EXPECT_EQ(EnvLog.Count(ELogVerbosity::Warning,
		TEXT("MINIMAX_API_KEY env var is set; ignoring stored MiniMax key. Unset the env var to use the key from /login.")), 1);
	EXPECT_EQ(EnvLog.Count(ELogVerbosity::Warning), 2);
	FString StillStored;
	EXPECT_TRUE(OrlixAIKeyStore::LoadAnthropicKey(StillStored));
	EXPECT_EQ(StillStored, FString(TEXT("sk-ant-stored")));
}

TEST_F(FSessionsAndKeysStartupTest, APlainTextKeyFileMovesIntoTheStoreOnce)
{
	struct FCase
	{
		const TCHAR* PrimaryFolder;
		const TCHAR* FileFolder;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(".orlix"), TEXT(".orlix"), "in the configuration folder"},
		{TEXT(".orlix"), TEXT(".orlixai"), "in the legacy folder beside it"},
		{TEXT(".orlixai"), TEXT(".orlixai"), "when the legacy folder is the configuration folder"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FScopedHomeDirectory CaseHome;
		const FLogCapture CaseLog;
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(CaseHome / Case.PrimaryFolder)));
		const FString Credentials = CaseHome / Case.FileFolder / TEXT("credentials");
		WriteText(Credentials, TEXT("  sk-ant-legacy-key \n"));

		EXPECT_EQ(StartModule().AnthropicApiKey, FString(TEXT("sk-ant-legacy-key")));
		EXPECT_FALSE(IFileManager::Get().FileExists(*Credentials));
		EXPECT_TRUE(IFileManager::Get().FileExists(*(CaseHome / Case.PrimaryFolder / TEXT("anthropic_key.enc"))));
		EXPECT_EQ(CaseLog.Count(ELogVerbosity::Log, MigratedLine), 1);
		EXPECT_EQ(CaseLog.Count(ELogVerbosity::Warning, MissingKeyWarning), 0);

		EXPECT_EQ(StartModule().AnthropicApiKey, FString(TEXT("sk-ant-legacy-key")));
		EXPECT_EQ(CaseLog.Count(ELogVerbosity::Log, MigratedLine), 1) << "the next start-up reads the store";
	}
}

TEST_F(FSessionsAndKeysStartupTest, APlainTextKeyTheStoreRefusesStaysAndIsNotUsed)
{
	const FString Credentials = Home / TEXT(".orlix/credentials");
	WriteText(Credentials, TEXT("sk-ant\tbroken"));

	EXPECT_TRUE(StartModule().AnthropicApiKey.IsEmpty());
	EXPECT_TRUE(IFileManager::Get().FileExists(*Credentials));
	EXPECT_FALSE(OrlixAIKeyStore::HasAnthropicKey());
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, MigratedLine), 0);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, MissingKeyWarning), 1);
}
