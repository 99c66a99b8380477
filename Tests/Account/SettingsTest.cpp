// The plug-in's settings page: its reflection as the editor reads it, and the backend choice read from the
// project's Config/DefaultOrlixAI.ini.

#include "OrlixAIAuth.h"
#include "HAL/FileManager.h"
#include "ISettingsModule.h"
#include "LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAISettings.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	// Fixture that gives every test its own home folder, project and backend variable. The
	// settings live in process-wide state, so a test changes them through UseIni. TearDown runs
	// before the members are destroyed, so the ini is removed and the cached settings are dropped
	// while the scoped project still stands.
	class SettingsTest : public ::testing::Test
	{
	protected:
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		// A backend origin set in the developer's shell would win over the ini, so the table of
		// ini cases holds only while this override is in force.
		FScopedEnvironmentVariable Backend{TEXT("ORLIX_BACKEND_URL"), TEXT("")};

		void TearDown() override { UseIni(nullptr); }

		// Writes (or, with null, removes) the project's ini and makes the settings read it afresh.
		void UseIni(const TCHAR* Text)
		{
			// The path comes from GConfig, so the file written here is the one the settings class
			// looks up under its config name.
			const FString Path = GConfig->GetConfigFilename(TEXT("OrlixAI"));
			if (Text)
			{
				IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
				// A failed ASSERT returns from the enclosing function without a value, which is
				// why this helper has to be void.
				ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
			}
			else
			{
				IFileManager::Get().Delete(*Path);
			}
			// Two layers remember old values: the parsed file in GConfig and the class default
			// object filled from it. Both have to go after the file changes, or the next
			// GetDefault would still show the previous case.
			GConfig->UnloadFile(Path);
			UOrlixAISettings::StaticClass()->PurgeDefaultObject();
		}
	};
}

TEST_F(SettingsTest, TheSettingsPageIsReflectedForTheEditor)
{
	const UClass* Class = UOrlixAISettings::StaticClass();
	EXPECT_TRUE(Class->IsChildOf(UDeveloperSettings::StaticClass()));
	// This path is also the ini section header used by the cases below, so renaming the class or
	// its module would leave existing project settings unread.
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/OrlixAI.OrlixAISettings"));
	// CLASS_DefaultConfig makes the editor save into the project's Default ini instead of a
	// per-user file. Together with the config name OrlixAI that gives DefaultOrlixAI.ini.
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig));
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("OrlixAI")));
	EXPECT_EQ(Class->GetMetaData(TEXT("DisplayName")), TEXT("OrlixAI"));
	const UOrlixAISettings* Settings = GetDefault<UOrlixAISettings>();
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Settings->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Settings->GetSectionText().ToString(), TEXT("OrlixAI"));

	TArray<FString> Names;
	// ExcludeSuper keeps properties inherited from UDeveloperSettings out of the list, and the
	// array comparison below also fixes the declaration order.
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Names.Add(It->GetName());
		EXPECT_TRUE(It->HasAllPropertyFlags(CPF_Edit | CPF_Config));
		EXPECT_EQ(It->GetMetaData(TEXT("Category")), TEXT("Backend"));
	}
	EXPECT_EQ(Names, (TArray<FString>{TEXT("Backend"), TEXT("CustomUrl")}));
	// The condition is plain text that the C++ compiler does not check, so a renamed property or
	// enumerator has to be changed here and in the metadata together.
	EXPECT_EQ(Class->FindPropertyByName(TEXT("CustomUrl"))->GetMetaData(TEXT("EditCondition")), TEXT("Backend == EOrlixAIBackend::Custom"));
	EXPECT_FALSE(Class->FindPropertyByName(TEXT("Backend"))->HasMetaData(TEXT("EditCondition")));

	const UEnum* Enum = StaticEnum<EOrlixAIBackend>();
	ASSERT_NE(Enum, nullptr);
	const TCHAR* const DisplayNames[] = {TEXT("Production (orlix.ai)"), TEXT("Development (dev.orlix.ai)"), TEXT("Custom")};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// Values must run 0, 1, 2 in table order, since the same index picks the expected display
		// name.
		EXPECT_EQ(Enum->GetValueByIndex(Index), Index);
		EXPECT_EQ(Enum->GetDisplayNameTextByIndex(Index).ToString(), DisplayNames[Index]);
	}
}

TEST_F(SettingsTest, TheSettingsModuleListsThePageUnderProjectPlugins)
{
	// Opened from the binaries folder, as the editor opens it.
	FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
	ISettingsModule& Settings = FModuleManager::LoadModuleChecked<ISettingsModule>(TEXT("Settings"));
	const ISettingsContainerPtr Project = Settings.GetContainer(TEXT("Project"));
	ASSERT_TRUE(Project.IsValid());
	const ISettingsCategoryPtr Plugins = Project->GetCategory(TEXT("Plugins"));
	ASSERT_TRUE(Plugins.IsValid());
	// The section is looked up by the class name, while its display name is the shorter OrlixAI.
	const ISettingsSectionPtr Page = Plugins->GetSection(TEXT("OrlixAISettings"));
	ASSERT_TRUE(Page.IsValid());
	EXPECT_EQ(Page->GetDisplayName().ToString(), TEXT("OrlixAI"));
	// The page must hold the very object GetDefault returns, so that an edit on the page is what
	// the plug-in reads.
	EXPECT_EQ(Page->GetSettingsObject().Get(), GetDefault<UOrlixAISettings>());

	TArray<ISettingsSectionPtr> Pages;
	Plugins->GetSections(Pages);
	EXPECT_EQ(Pages.Num(), 1) << "registered once, however often the settings are looked up";
	EXPECT_FALSE(Project->GetCategory(TEXT("Backend")).IsValid()) << "a property category is no settings category";
}

TEST_F(SettingsTest, TheBackendComesFromTheProjectIniUnlessTheEnvironmentNamesOne)
{
	struct FIniCase
	{
		// Null stands for no file at all, as UseIni takes it.
		const TCHAR* Ini;
		const TCHAR* Origin;
		bool bWarns;
		const char* Why;
	};
	const FIniCase Cases[] = {
		{nullptr, TEXT("https://orlix.ai"), false, "no ini: production"},
		{TEXT("[/Script/OrlixAI.OrlixAISettings]\nBackend=Development\n"), TEXT("https://dev.orlix.ai"), false, "development by name"},
		{TEXT("[/Script/OrlixAI.OrlixAISettings]\nBackend=Custom\nCustomUrl=https://staging.example.com/\n"), TEXT("https://staging.example.com/"), false,
			"custom, unchanged"},
		{TEXT("; saved by the editor\n[/Script/OrlixAI.OrlixAISettings]\nBackend=EOrlixAIBackend::Custom\nCustomUrl=\"http://127.0.0.1:8787\"\n"),
			TEXT("http://127.0.0.1:8787"), false, "qualified enumerator, quoted loopback URL"},
		{TEXT("[/Script/OrlixAI.OrlixAISettings]\nBackend=Custom\n"), TEXT("https://orlix.ai"), false, "custom without a URL"},
		{TEXT("[/Script/OrlixAI.OrlixAISettings]\nBackend=Custom\nCustomUrl=http://settings.example.com\n"), TEXT("https://orlix.ai"), true,
			"custom plain http to a remote host"},
		{TEXT("[/Script/OrlixAI.OrlixAISettings]\nCustomUrl=https://staging.example.com\n"), TEXT("https://orlix.ai"), false, "a URL without Custom"},
		{TEXT("[/Script/Other.Settings]\nBackend=Development\n"), TEXT("https://orlix.ai"), false, "another class's section"},
	};
	for (const FIniCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UseIni(Case.Ini);
		// Created after UseIni and anew for each case, so the count covers what GetBackendUrl logs
		// and nothing from earlier rows.
		FLogCapture Log;
		EXPECT_EQ(OrlixAIAuth::GetBackendUrl(), Case.Origin);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("plain http:// is allowed only for a loopback host")), Case.bWarns ? 1 : 0);
	}

	UseIni(TEXT("[/Script/OrlixAI.OrlixAISettings]\nBackend=Development\n"));
	// The ini still says Development here. The last check shows that the override changes the URL
	// returned and does not write itself back into the settings.
	FScopedEnvironmentVariable Local(TEXT("ORLIX_BACKEND_URL"), TEXT("http://localhost:3000"));
	EXPECT_EQ(OrlixAIAuth::GetBackendUrl(), TEXT("http://localhost:3000")) << "the environment wins over the settings";
	EXPECT_EQ(GetDefault<UOrlixAISettings>()->Backend, EOrlixAIBackend::Development);
}
