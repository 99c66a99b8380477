#pragma once

#include "CoreMinimal.h"
#include "AssetTestUtils.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "LoopbackHttp.h"
#include "Materials/Material.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The tools that change materials and instances, reached through the real tool server with its token, on assets of a
// throw-away project; in process from a worker thread where the agent's path matters.
class FMaterialWriteToolsTest : public testing::Test
{
protected:
	// The server keeps the first token it reads for the process: every suite of this program sends this one.
	static constexpr const char* Token = "material-tools-token";

	FMaterialWriteToolsTest() { LoadEditorModules(); }

	void SetUp() override
	{
		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
		ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
	}

	void TearDown() override
	{
		if (UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>())
		{
			for (UObject* Asset : Subsystem->GetAllEditedAssets())
			{
				Subsystem->CloseAllEditorsForAsset(Asset);
			}
		}
		FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		for (const FString& Package : Packages)
		{
			UnloadTestPackage(*Package);
		}
	}

	/** A new asset "/Game/Tests/<Name>", made as the editor's factories make assets (transactional). */
	template <typename T>
	T* MakeAsset(const TCHAR* Name)
	{
		const FString PackageName = FString(TEXT("/Game/Tests/")) + Name;
		ForgetPackageAfterTest(PackageName);
		return NewObject<T>(CreatePackage(*PackageName), T::StaticClass(), Name, RF_Public | RF_Standalone | RF_Transactional);
	}

	/** A package a tool made, unloaded after the test like the fixture's own. */
	void ForgetPackageAfterTest(const FString& PackageName) { Packages.AddUnique(PackageName); }

	/** Adds an expression of class T to a material. */
	template <typename T>
	static T* AddExpression(UMaterial* Target, const TCHAR* Name = nullptr)
	{
		T* Expression = NewObject<T>(Target, T::StaticClass(), Name ? FName(Name) : NAME_None, RF_Transactional);
		Expression->Material = Target;
		Target->Expressions.Add(Expression);
		return Expression;
	}

	/** The reply envelope of a route for a body. */
	TSharedPtr<FJsonObject> Post(const char* Route, const FString& Body) const
	{
		const FLoopbackReply Reply = Client.Post(Route, TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", Token}});
		EXPECT_EQ(Reply.Status, 200);
		return ParseObject(FString(UTF8_TO_TCHAR(Reply.Body.c_str())));
	}

	/** The data of a reply that must succeed. */
	TSharedPtr<FJsonObject> Data(const char* Route, const FString& Body) const
	{
		const TSharedPtr<FJsonObject> Envelope = Post(Route, Body);
		EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Route << " " << TCHAR_TO_UTF8(*Body);
		const TSharedPtr<FJsonObject>* Found = nullptr;
		return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
	}

	/** The reply text of a handler called in process from a worker thread, as the agent calls it. */
	static FString CallDirect(FOrlixAIModule::FToolHandler Handler, const FString& Body)
	{
		const TSharedPtr<FJsonObject> Args = ParseObject(Body);
		FString ReplyText;
		std::atomic<bool> bDone = false;
		std::thread Worker([Handler, &Args, &ReplyText, &bDone] {
			ReplyText = FOrlixAIModule::Get().ExecuteHandlerDirect(Handler, Args);
			bDone = true;
		});
		EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
		Worker.join();
		return ReplyText;
	}

	static TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object)) << TCHAR_TO_UTF8(*Text);
		return Object.IsValid() ? Object : MakeShared<FJsonObject>();
	}

	/** The title of the newest undo step, or empty when there is none. */
	static FString NewestUndoTitle()
	{
		const FTransaction* Step = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
		return Step ? Step->GetTitle().ToString() : FString();
	}

	FScopedTestProject Project;

private:
	TArray<FString> Packages;
	FScopedHomeDirectory Home;
	uint32 Port = FindFreeLoopbackPort();
	FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
	FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(Token)};
	FLoopbackHttpClient Client{Port};
};
