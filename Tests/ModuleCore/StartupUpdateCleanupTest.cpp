#include "OrlixAIModule.h"

#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedPluginMount.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include <gtest/gtest.h>

// An update whose apply was cut short (its journal not marked complete) is rolled back when the module starts,
// before anything else of the start-up runs.
TEST(StartupUpdateCleanupTest, StartUpRollsBackAnInterruptedUpdateFirst)
{
	FScopedTempDirectory Project;
	FScopedHomeDirectory Home;
	FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(FindFreeLoopbackPort())};
	FPaths::SetProjectFilePath(Project / TEXT("Demo.uproject"));
	FScopedPluginMount Plugin(TEXT("1.0.0"));
	const FString PluginDir = Plugin.GetPluginDir();
	const FString OldDescriptor = TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.0.0\"}");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.1.0\"}"), *(PluginDir / TEXT("OrlixAI.uplugin"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(OldDescriptor, *(PluginDir / TEXT("OrlixAI.uplugin.old"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("new"), *(PluginDir / TEXT("Brand/New.txt"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(
		TEXT("{\"complete\": false, \"files\": [{\"path\": \"OrlixAI.uplugin\", \"had_live\": true}, {\"path\": \"Brand/New.txt\", \"had_live\": false},")
		TEXT(" {\"path\": \"Binaries/Mac/UnrealEditor-OrlixAI.dylib\", \"had_live\": true}]}"),
		*(PluginDir / TEXT("Intermediate/Update/journal.json"))));

	FLogCapture Log;
	{
		FOrlixAIModule Module;
		Module.StartupModule();
		Module.ShutdownModule();
	}
	FModuleManager::Get().UnloadModulesAtShutdown();
	FPaths::SetProjectFilePath(FString());

	FString Descriptor;
	EXPECT_TRUE(FFileHelper::LoadFileToString(Descriptor, *(PluginDir / TEXT("OrlixAI.uplugin"))));
	EXPECT_EQ(Descriptor, OldDescriptor);
	EXPECT_FALSE(IFileManager::Get().FileExists(*(PluginDir / TEXT("OrlixAI.uplugin.old"))));
	EXPECT_FALSE(IFileManager::Get().FileExists(*(PluginDir / TEXT("Brand/New.txt"))));
	EXPECT_FALSE(IFileManager::Get().FileExists(*(PluginDir / TEXT("Intermediate/Update/journal.json"))));
	const TArray<FLogCapture::FLine> Lines = Log.GetLines();
	const int32 Rollback = Lines.IndexOfByPredicate([](const FLogCapture::FLine& Line) { return Line.Message.Contains(TEXT("rolling back 3 file(s)")); });
	const int32 Sweep = Lines.IndexOfByPredicate([](const FLogCapture::FLine& Line) { return Line.Message.StartsWith(TEXT("Session sweep:")); });
	ASSERT_NE(Rollback, INDEX_NONE);
	ASSERT_NE(Sweep, INDEX_NONE);
	EXPECT_LT(Rollback, Sweep) << "the update clean-up comes before the session sweep";
}
