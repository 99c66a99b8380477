/*
 * Writes a minimal plug-in descriptor when asked, then points plug-in discovery at the temporary
 * root.
 */
#include "ScopedPluginMount.h"
#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include <gtest/gtest.h>

FScopedPluginMount::FScopedPluginMount(const FString& VersionName, EMount Mount)
	: PluginDir(Root / TEXT("OrlixAI"))
{
	if (Mount == EMount::Mounted)
	{
		FString Descriptor = TEXT("{\n\t\"FileVersion\": 3,\n\t\"Version\": 1,\n");
		if (!VersionName.IsEmpty())
		{
			Descriptor += FString::Printf(TEXT("\t\"VersionName\": \"%s\",\n"), *VersionName);
		}
		// The last field has no trailing comma, so the JSON is valid with or without VersionName.
		Descriptor += TEXT("\t\"FriendlyName\": \"Orlix AI\"\n}\n");
		EXPECT_TRUE(IFileManager::Get().MakeDirectory(*PluginDir, true));
		EXPECT_TRUE(FFileHelper::SaveStringToFile(Descriptor, *(PluginDir / TEXT("OrlixAI.uplugin"))));
	}
	// Runs in both modes: unmounted, the root is simply empty.
	IPluginManager::Get().SetDiscoveryRootsForTesting({Root.GetPath()});
}

FScopedPluginMount::~FScopedPluginMount()
{
	IPluginManager::Get().ClearDiscoveryRootsForTesting();
}
