#include "CoreMinimal.h"
#include "Interfaces/IPluginManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	void WriteDescriptor(const FString& Path, const TCHAR* Json)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Json, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	}
}

TEST(IPluginManagerTest, DiscoversProjectAndAddedPluginsWithTheirDescriptors)
{
	FScopedTempDirectory Temp;
	FPaths::SetProjectFilePath(Temp / TEXT("Project/Project.uproject"));
	WriteDescriptor(Temp / TEXT("Project/Plugins/Marketplace/OrlixAI/OrlixAI.uplugin"), TEXT(R"({
		"FileVersion": 3, "Version": 7, "VersionName": "1.4.2", "FriendlyName": "Orlix AI", "CanContainContent": true,
		"Modules": [
			{"Name": "OrlixAI", "Type": "Editor", "LoadingPhase": "PostEngineInit"},
			{"Name": "OrlixLayoutCore", "Type": "Runtime"}
		]
	})"));
	// Below a folder that holds a descriptor nothing more is searched.
	WriteDescriptor(Temp / TEXT("Project/Plugins/Marketplace/OrlixAI/Nested/Hidden.uplugin"), TEXT(R"({"FileVersion": 3})"));
	WriteDescriptor(Temp / TEXT("Extra/NoVersion/NoVersion.uplugin"), TEXT(R"({"FileVersion": 3})"));
	WriteDescriptor(Temp / TEXT("Extra/Broken/Broken.uplugin"), TEXT(R"({"FileVersion": 3, "Modules": [{"Name": "X", "Type": "Nonsense"}]})"));

	IPluginManager& Manager = IPluginManager::Get();
	FLogCapture Log;
	EXPECT_TRUE(Manager.AddPluginSearchPath(Temp / TEXT("Extra")));
	EXPECT_FALSE(Manager.AddPluginSearchPath(Temp / TEXT("Extra/")));

	const TSharedPtr<IPlugin> Plugin = Manager.FindPlugin(TEXT("orlixai"));
	ASSERT_TRUE(Plugin.IsValid());
	EXPECT_EQ(Plugin->GetName(), FString(TEXT("OrlixAI")));
	EXPECT_EQ(Plugin->GetBaseDir(), Temp / TEXT("Project/Plugins/Marketplace/OrlixAI"));
	EXPECT_EQ(Plugin->GetContentDir(), Temp / TEXT("Project/Plugins/Marketplace/OrlixAI/Content"));
	EXPECT_EQ(Plugin->GetLoadedFrom(), EPluginLoadedFrom::Project);
	const FPluginDescriptor& Descriptor = Plugin->GetDescriptor();
	EXPECT_EQ(Descriptor.VersionName, FString(TEXT("1.4.2")));
	EXPECT_EQ(Descriptor.Version, 7);
	EXPECT_TRUE(Descriptor.bCanContainContent);
	ASSERT_EQ(Descriptor.Modules.Num(), 2);
	EXPECT_EQ(Descriptor.Modules[0].Name, FName(TEXT("OrlixAI")));
	EXPECT_EQ(Descriptor.Modules[0].Type, EHostType::Editor);
	EXPECT_EQ(Descriptor.Modules[0].LoadingPhase, ELoadingPhase::PostEngineInit);
	EXPECT_EQ(Descriptor.Modules[1].LoadingPhase, ELoadingPhase::Default);

	EXPECT_FALSE(Manager.FindPlugin(TEXT("Hidden")).IsValid());
	const TSharedPtr<IPlugin> NoVersion = Manager.FindPlugin(TEXT("NoVersion"));
	ASSERT_TRUE(NoVersion.IsValid());
	EXPECT_TRUE(NoVersion->GetDescriptor().VersionName.IsEmpty());
	EXPECT_FALSE(Manager.FindPlugin(TEXT("Broken")).IsValid());
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Nonsense")), 1);
	EXPECT_FALSE(Manager.FindPlugin(TEXT("Missing")).IsValid());

	// A plug-in removed from disk is gone after a refresh; a handle taken earlier stays usable.
	IFileManager::Get().DeleteDirectory(*(Temp / TEXT("Project/Plugins")), false, true);
	Manager.RefreshPluginsList();
	EXPECT_FALSE(Manager.FindPlugin(TEXT("OrlixAI")).IsValid());
	EXPECT_EQ(Plugin->GetDescriptor().VersionName, FString(TEXT("1.4.2")));
	EXPECT_EQ(Manager.GetDiscoveredPlugins().Num(), 1);
	EXPECT_TRUE(Manager.RemovePluginSearchPath(Temp / TEXT("Extra/")));
	EXPECT_FALSE(Manager.FindPlugin(TEXT("NoVersion")).IsValid()) << "a removed path is searched no more";
	EXPECT_FALSE(Manager.RemovePluginSearchPath(Temp / TEXT("Extra")));
	FPaths::SetProjectFilePath(FString());
}

TEST(FPluginDescriptorTest, RejectsWhatItCannotRead)
{
	struct FCase
	{
		const TCHAR* Json;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("not json"), "not JSON"},
		{TEXT("[1]"), "not an object"},
		{TEXT(R"({"Version": 1})"), "no FileVersion"},
		{TEXT(R"({"FileVersion": 99})"), "unknown FileVersion"},
		{TEXT(R"({"FileVersion": 3, "Modules": [{"Type": "Editor"}]})"), "module without a name"},
		{TEXT(R"({"FileVersion": 3, "Modules": [{"Name": "M", "Type": "Editor", "LoadingPhase": "Later"}]})"), "unknown loading phase"},
		{TEXT(R"({"FileVersion": 3, "Modules": ["M"]})"), "module entry not an object"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FPluginDescriptor Descriptor;
		Descriptor.VersionName = TEXT("kept");
		FText Reason;
		EXPECT_FALSE(Descriptor.Read(FString(Case.Json), Reason));
		EXPECT_FALSE(Reason.IsEmpty());
		EXPECT_EQ(Descriptor.VersionName, FString(TEXT("kept")));
	}
}
