/*
 * Checks the configuration texts compiled into the program against their sources on disk. The
 * first test loads each listed name both ways and compares the strings, so an edited source whose
 * embedded copy was not rebuilt fails here. The second follows the lookup order of LoadConfigFile:
 * built-in payload first, then the given disk path, then failure. The last reads the plugin
 * descriptor straight from the source tree.
 */
#include "OrlixAIEmbeddedConfig.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"

#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include <gtest/gtest.h>

namespace
{
	const FString PluginConfigDir = FString(UTF8_TO_TCHAR(ORLIX_SOURCE_DIR)) / TEXT("Config");
}

TEST(EmbeddedConfigTest, EveryPayloadIsBuiltInWithTheBytesOfItsFile)
{
	EXPECT_TRUE(OrlixAIEmbeddedConfig::IsEmbedded());
	for (const TCHAR* Name : {TEXT("system_prompt.txt"), TEXT("system_prompt_errors.txt"), TEXT("system_prompt_tips.txt"), TEXT("compact_prompt.txt"),
			 TEXT("tools_core.json"), TEXT("tools_extended.json"), TEXT("tools_project.json"), TEXT("tools_material.json"),
			 TEXT("tools_widget.json"), TEXT("tools_discovery.json"), TEXT("ui.html")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Name));
		FString Embedded;
		FString OnDisk;
		// An ASSERT ends the whole test, so names after the first one that cannot be loaded are
		// not checked in that run.
		ASSERT_TRUE(OrlixAIEmbeddedConfig::TryLoadEmbedded(Name, Embedded));
		ASSERT_TRUE(FFileHelper::LoadFileToString(OnDisk, *(PluginConfigDir / Name)));
		EXPECT_EQ(Embedded, OnDisk);
	}
	FString Prompt;
	ASSERT_TRUE(OrlixAIEmbeddedConfig::TryLoadEmbedded(TEXT("system_prompt.txt"), Prompt));
	EXPECT_TRUE(Prompt.StartsWith(TEXT("## identity")));
}

TEST(EmbeddedConfigTest, UnknownNamesFallBackToTheDiskPath)
{
	// The marker text shows that a failed lookup leaves the output as it was.
	FString Output = TEXT("untouched");
	EXPECT_FALSE(OrlixAIEmbeddedConfig::TryLoadEmbedded(TEXT("definitely_not_a_real_config_file.txt"), Output));
	EXPECT_EQ(Output, FString(TEXT("untouched")));

	FScopedTempDirectory Dir;
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("from disk"), *(Dir / TEXT("extra.txt"))));
	EXPECT_TRUE(OrlixAIEmbeddedConfig::LoadConfigFile(TEXT("extra.txt"), Dir / TEXT("extra.txt"), Output));
	EXPECT_EQ(Output, FString(TEXT("from disk")));
	EXPECT_FALSE(OrlixAIEmbeddedConfig::LoadConfigFile(TEXT("missing.txt"), Dir / TEXT("missing.txt"), Output));

	// A built-in payload wins over a file of the same name.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("stale copy"), *(Dir / TEXT("ui.html"))));
	EXPECT_TRUE(OrlixAIEmbeddedConfig::LoadConfigFile(TEXT("ui.html"), Dir / TEXT("ui.html"), Output));
	// The copy on disk holds only "stale copy", so finding the placeholder proves that the
	// built-in page was returned, with the placeholder not yet filled in.
	EXPECT_TRUE(Output.Contains(TEXT("{{ORLIXAI_VERSION}}")));
}

TEST(EmbeddedConfigTest, PluginDescriptorIsEnabledByDefault)
{
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(FString(UTF8_TO_TCHAR(ORLIX_SOURCE_DIR)) / TEXT("OrlixAI.uplugin"))));
	TSharedPtr<FJsonObject> Descriptor;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Descriptor));
	EXPECT_TRUE(Descriptor->GetBoolField(TEXT("EnabledByDefault")));
}
