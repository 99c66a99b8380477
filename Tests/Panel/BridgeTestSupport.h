#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Panel/OrlixAIBridge.h"
#include "PanelTestSupport.h"
#include "ScopedTempDirectory.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace BridgeTest
{
	inline TSharedPtr<FJsonValue> Str(const FString& Text)
	{
		return MakeShared<FJsonValueString>(Text);
	}

	inline TSharedPtr<FJsonValue> Bool(bool bValue)
	{
		return MakeShared<FJsonValueBoolean>(bValue);
	}

	inline TSharedPtr<FJsonValue> Num(int32 Value)
	{
		return MakeShared<FJsonValueNumber>(Value);
	}

	/** The text as a JSON array; empty (and a failed expectation) when it is not one. */
	inline TArray<TSharedPtr<FJsonValue>> ParseArray(const FString& Text)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Values)) << TCHAR_TO_UTF8(*Text);
		return Values;
	}

	inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object)) << TCHAR_TO_UTF8(*Text);
		return Object;
	}

	/** An executable shell script written into Folder. */
	inline FString WriteScript(const FScopedTempDirectory& Folder, const TCHAR* Name, const FString& Body)
	{
		const FString Path = Folder / Name;
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("#!/bin/sh\n") + Body, *Path));
		chmod(TCHAR_TO_UTF8(*Path), 0700);
		return Path;
	}

	/**
	 * The panel suite's frame (module, temporary project and home, mock backend) with one chat panel whose page has
	 * loaded, so that its bridge is bound under "orlixai"; every call goes through the headless browser by lower-case
	 * name, as the page's scripts make it. The system's URL opener is a script that appends each address to a file.
	 */
	class FBridgeTest : public PanelTest::FPanelTest
	{
	protected:
		void SetUp() override
		{
			PanelTest::FPanelTest::SetUp();
			Module().Config.Model = TEXT("claude-sonnet-4-6");
			Panel = AddLoadedPanel();
			ASSERT_TRUE(Panel.IsValid() && Panel->bPageLoaded);
		}

		void TearDown() override
		{
			Panel.Reset();
			PanelTest::FPanelTest::TearDown();
		}

		/** A further chat panel whose page has loaded. */
		TSharedPtr<SOrlixAIPanel> AddLoadedPanel() const
		{
			TSharedPtr<SOrlixAIPanel> Added = SNew(SOrlixAIPanel);
			Added->WebBrowser->NotifyLoadCompleted();
			EXPECT_TRUE(PumpGameThreadUntil([&Added] { return Added->bPageLoaded; }));
			return Added;
		}

		/** Calls the bridge function as the page does (of the given panel, else the test's); the result as JSON (null for none). */
		TSharedPtr<FJsonValue> Call(const FString& Name, const TArray<TSharedPtr<FJsonValue>>& Arguments = {}, const TSharedPtr<SOrlixAIPanel>& Target = nullptr)
		{
			TSharedPtr<FJsonValue> Result;
			FString Error;
			EXPECT_TRUE((Target.IsValid() ? Target : Panel)->WebBrowser->CallBoundFunction(TEXT("orlixai"), Name, Arguments, Result, Error)) << TCHAR_TO_UTF8(*Name) << ": " << TCHAR_TO_UTF8(*Error);
			return Result;
		}

		/** A call whose result is a string. */
		FString CallString(const FString& Name, const TArray<TSharedPtr<FJsonValue>>& Arguments = {})
		{
			const TSharedPtr<FJsonValue> Result = Call(Name, Arguments);
			return Result.IsValid() ? Result->AsString() : FString();
		}

		bool CallBool(const FString& Name, const TArray<TSharedPtr<FJsonValue>>& Arguments = {})
		{
			const TSharedPtr<FJsonValue> Result = Call(Name, Arguments);
			return Result.IsValid() && Result->AsBool();
		}

		/** The scripts a panel's page (the test's unless another is given) received that call the callback Name, oldest first. */
		TArray<FString> CallsOf(const FString& Name, const TSharedPtr<SOrlixAIPanel>& Target = nullptr) const
		{
			return PanelTest::FPanelTest::CallsOf((Target.IsValid() ? Target : Panel).ToSharedRef(), Name);
		}

		/** The addresses the URL opener has been asked to open so far, in order. */
		TArray<FString> OpenedUrls() const
		{
			TArray<FString> Lines;
			FFileHelper::LoadFileToStringArray(Lines, *OpenedRecord);
			return Lines;
		}

		/** Waits until the opener has recorded Count addresses; false after the pump's limit. */
		bool WaitForOpenedUrls(int32 Count) const
		{
			return PumpGameThreadUntil([this, Count] { return OpenedUrls().Num() >= Count; });
		}

		FScopedTempDirectory Tools;
		FString OpenedRecord = Tools / TEXT("opened.txt");
		FScopedEnvironmentVariable Opener{TEXT("ORLIX_URL_OPENER"),
			*WriteScript(Tools, TEXT("opener.sh"), FString::Printf(TEXT("printf '%%s\\n' \"$1\" >> '%s'\n"), *OpenedRecord))};
		TSharedPtr<SOrlixAIPanel> Panel;
	};
}
