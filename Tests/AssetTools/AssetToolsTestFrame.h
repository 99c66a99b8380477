#pragma once

#include "AssetRegistry/AssetRegistryModule.h"
#include "EditorModules.h"
#include "HAL/FileManager.h"
#include "LoopbackHttp.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

// The asset tools' test frame: a test project (with two further mounted roots), the module's tool server reached
// with its token, and package files written as the saver writes them for the asset registry's scan.
namespace AssetToolsTestFrame
{
	inline const char* const AssetToolsToken = "asset-tools-token";

	struct FTestPackage
	{
		const TCHAR* Name;
		/** Class path of its one asset; empty for a package that holds no asset. */
		const TCHAR* Class;
		/** The asset's "ParentClass" tag; empty for none. */
		const TCHAR* ParentClass = TEXT("");
		TArray<const TCHAR*> Imports = {};
	};

	class AssetToolsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			PluginRoot = Project.GetDir() / TEXT("Plugins/Gadgets/Content/");
			GameXRoot = Project.GetDir() / TEXT("GameX/");
			FPackageName::RegisterMountPoint(TEXT("/Gadgets/"), PluginRoot);
			FPackageName::RegisterMountPoint(TEXT("/GameX/"), GameXRoot);
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
		}

		void TearDown() override
		{
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
			// The registry forgets the files of this test only when it scans their folders without them.
			for (const FString& Folder : {Project.GetContentDir(), PluginRoot, GameXRoot})
			{
				IFileManager::Get().DeleteDirectory(*Folder, false, true);
			}
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
			FPackageName::UnRegisterMountPoint(TEXT("/Gadgets/"), PluginRoot);
			FPackageName::UnRegisterMountPoint(TEXT("/GameX/"), GameXRoot);
		}

		/** Writes the package files as the saver writes them, then lets the registry scan every root. */
		static void WritePackages(const TArray<FTestPackage>& Packages)
		{
			for (const FTestPackage& Package : Packages)
			{
				const FString AssetName = FPackageName::GetShortName(Package.Name);
				FString Text = FString::Printf(TEXT("Begin Package Name=\"%s\" Version=1\n"), Package.Name);
				if (*Package.Class)
				{
					Text += FString::Printf(TEXT("\tAsset Name=\"%s\" Class=%s\n"), *AssetName, Package.Class);
				}
				if (*Package.ParentClass)
				{
					Text += FString::Printf(TEXT("\tAssetTag Asset=\"%s\" Name=\"ParentClass\" Value=\"%s\"\n"), *AssetName, Package.ParentClass);
				}
				for (const TCHAR* Import : Package.Imports)
				{
					Text += FString::Printf(TEXT("\tImport Package=\"%s\"\n"), Import);
				}
				Text += TEXT("End Package\n");
				const FString File = FPackageName::LongPackageNameToFilename(Package.Name, FPackageName::GetAssetPackageExtension());
				ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *File)) << TCHAR_TO_UTF8(*File);
			}
			FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
		}

		/** The reply envelope of a tool for a body. */
		TSharedPtr<FJsonObject> Call(const char* Tool, const std::string& Body) const
		{
			const FLoopbackReply Reply = Client.Post(std::string("/api/v1/") + Tool, Body, {{"X-Orlix-Token", AssetToolsToken}});
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful reply. */
		TSharedPtr<FJsonObject> Data(const char* Tool, const std::string& Body) const
		{
			const TSharedPtr<FJsonObject> Envelope = Call(Tool, Body);
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Body;
			const TSharedPtr<FJsonObject>* Found = nullptr;
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FString PluginRoot;
		FString GameXRoot;
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(AssetToolsToken)};
		FLoopbackHttpClient Client{Port};
	};

	/** One string field of every object of an array field, joined by ",". */
	inline FString JoinField(const FJsonObject& Data, const TCHAR* ArrayField, const TCHAR* Field)
	{
		TArray<FString> Values;
		const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
		if (Data.TryGetArrayField(ArrayField, Items))
		{
			for (const TSharedPtr<FJsonValue>& Item : *Items)
			{
				Values.Add(Item->AsObject()->GetStringField(Field));
			}
		}
		return FString::Join(Values, TEXT(","));
	}

	inline void ExpectError(const TSharedPtr<FJsonObject>& Envelope, const TCHAR* Code, const TCHAR* Message, const TCHAR* Suggestion)
	{
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error));
		EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), Code);
		EXPECT_EQ((*Error)->GetStringField(TEXT("message")), Message);
		TArray<FString> Suggestions;
		for (const TSharedPtr<FJsonValue>& Value : (*Error)->GetArrayField(TEXT("suggestions")))
		{
			Suggestions.Add(Value->AsString());
		}
		EXPECT_EQ(FString::Join(Suggestions, TEXT("|")), Suggestion);
	}

}
