#pragma once

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "Containers/ArrayView.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "EditorModules.h"
#include "LoopbackHttp.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include <filesystem>
#include <gtest/gtest.h>

/** One row of a table of refused calls: the tool, its body, and the error code and message it must answer. */
struct FToolRefusalCase
{
	const char* Why;
	const char* Tool;
	FString Body;
	/** Whether the tool answers one result per operation rather than with its reply envelope. */
	bool bBatch;
	const TCHAR* Code;
	FString Error;
};

// A copy of the sample project (BP_Door, BP_Hero, ABP_Hero, ...) with the plug-in's tool server on a free port,
// called through the real loopback route with its token. Each test starts with an empty undo queue; the packages
// it loaded are moved away afterwards, so the next test reads its own copy from disk.
class FSampleProjectToolTest : public testing::Test
{
protected:
	// The token other suites of this program use too: the server keeps the first one it reads for the process.
	static constexpr const char* Token = "graph-tools-token";

	void SetUp() override
	{
		// Other suites of the same program may have loaded the sample's own files.
		UnloadSamplePackages();
		std::filesystem::copy(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content", TCHAR_TO_UTF8(*Project.GetContentDir()),
			std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
		LoadEditorModules();
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
		ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
		GEditor->ResetTransaction(INVTEXT("test start"));
	}

	void TearDown() override
	{
		FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		UnloadSamplePackages();
		for (const FString& Package : MadePackages)
		{
			UnloadTestPackage(*Package);
		}
		GEditor->ResetTransaction(INVTEXT("test end"));
	}

	static void UnloadSamplePackages()
	{
		for (const TCHAR* Package : {TEXT("/Game/Blueprints/BP_Door"), TEXT("/Game/Blueprints/BP_Hero"), TEXT("/Game/UI/WBP_HUD"), TEXT("/Game/Materials/M_Rock"),
				 TEXT("/Game/Materials/MI_Rock_Dark"), TEXT("/Game/Characters/ABP_Hero"), TEXT("/Game/Characters/SK_Hero"),
				 // The animation assets ABP_Hero's states play, and the rest of the animation samples.
				 TEXT("/Game/Characters/Animations/A_Idle"), TEXT("/Game/Characters/Animations/A_Walk"), TEXT("/Game/Characters/Animations/A_Run"),
				 TEXT("/Game/Characters/Animations/AM_Hero_Dash"), TEXT("/Game/Characters/Animations/BS_Hero_Locomotion"),
				 TEXT("/Game/Characters/Animations/AN_Footstep"), TEXT("/Game/Creatures/SK_Creature"), TEXT("/Game/Creatures/A_Creature_Idle")})
		{
			UnloadTestPackage(Package);
		}
	}

	/** The reply envelope of a tool route; fails the test when it is not an HTTP 200 JSON object. */
	TSharedRef<FJsonObject> Call(const char* Tool, const FString& Body) const
	{
		const FLoopbackReply Reply = Client.Post(std::string("/api/v1/") + Tool, TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", Token}});
		EXPECT_EQ(Reply.Status, 200);
		TSharedPtr<FJsonObject> Envelope;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
		return Envelope.IsValid() ? Envelope.ToSharedRef() : MakeShared<FJsonObject>();
	}

	/** The data of a reply that must be a success. */
	TSharedRef<FJsonObject> Data(const char* Tool, const FString& Body) const
	{
		const TSharedRef<FJsonObject> Envelope = Call(Tool, Body);
		EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body) << "\n" << TCHAR_TO_UTF8(*ToText(Envelope));
		const TSharedPtr<FJsonObject>* Found = nullptr;
		return Envelope->TryGetObjectField(TEXT("data"), Found) ? Found->ToSharedRef() : MakeShared<FJsonObject>();
	}

	/** The error of a reply that must be a failure. */
	TSharedRef<FJsonObject> Error(const char* Tool, const FString& Body) const
	{
		const TSharedRef<FJsonObject> Envelope = Call(Tool, Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
		const TSharedPtr<FJsonObject>* Found = nullptr;
		return Envelope->TryGetObjectField(TEXT("error"), Found) ? Found->ToSharedRef() : MakeShared<FJsonObject>();
	}

	/**
	 * The error code and message a refused call answers: for a batch tool (bBatch) its only operation's, which must
	 * have failed (the message as "error", or as "message" in the widget batch); else the reply envelope's error.
	 */
	TPair<FString, FString> Refusal(const char* Tool, const FString& Body, bool bBatch) const
	{
		if (!bBatch)
		{
			const TSharedRef<FJsonObject> Found = Error(Tool, Body);
			return {Found->GetStringField(TEXT("error_code")), Found->GetStringField(TEXT("message"))};
		}
		const TSharedRef<FJsonObject> Reply = Data(Tool, Body);
		const TArray<TSharedPtr<FJsonValue>>* Results = nullptr;
		if (!Reply->TryGetArrayField(TEXT("results"), Results) || Results->Num() != 1)
		{
			ADD_FAILURE() << "not one result: " << TCHAR_TO_UTF8(*ToText(Reply));
			return {};
		}
		const TSharedPtr<FJsonObject> Result = (*Results)[0]->AsObject();
		EXPECT_FALSE(Result->GetBoolField(TEXT("success")));
		FString Message;
		if (!Result->TryGetStringField(TEXT("error"), Message))
		{
			Result->TryGetStringField(TEXT("message"), Message);
		}
		return {Result->GetStringField(TEXT("error_code")), Message};
	}

	/** Runs every row and checks its code and message, each row under its reason. */
	void ExpectRefusals(TConstArrayView<FToolRefusalCase> Cases) const
	{
		for (const FToolRefusalCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			const TPair<FString, FString> Failure = Refusal(Case.Tool, Case.Body, Case.bBatch);
			EXPECT_EQ(Failure.Key, Case.Code);
			EXPECT_EQ(Failure.Value, Case.Error);
		}
	}

	static TArray<FString> Strings(const FJsonObject& Object, const TCHAR* Field)
	{
		TArray<FString> Out;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Object.TryGetArrayField(Field, Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				Out.Add(Value->AsString());
			}
		}
		return Out;
	}

	/** The object as condensed JSON text. */
	static FString ToText(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	/** A Blueprint made for one test; moved away after it. */
	UBlueprint* MakeBlueprint(const TCHAR* LongPackageName, UClass* Parent, TSubclassOf<UBlueprint> BlueprintClass = UBlueprint::StaticClass())
	{
		MadePackages.Add(LongPackageName);
		return MakeTestBlueprint(LongPackageName, Parent, BlueprintClass);
	}

	UBlueprint* LoadSample(const TCHAR* ObjectPath) const
	{
		return LoadObject<UBlueprint>(nullptr, ObjectPath);
	}

	FScopedHomeDirectory Home;
	FScopedTestProject Project;
	TArray<FString> MadePackages;
	uint32 Port = FindFreeLoopbackPort();
	FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
	FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(Token)};
	FLoopbackHttpClient Client{Port};
};
