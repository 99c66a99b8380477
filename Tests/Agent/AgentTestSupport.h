#pragma once

#include "Async/Async.h"
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "GameThreadPump.h"
#include "LoopbackHttp.h"
#include "Misc/Paths.h"
#include "MockModelService.h"
#include "OrlixAIAgent.h"
#include "OrlixAIModule.h"
#include "OrlixAISessionStorage.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace AgentTest
{
	inline std::string U8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	inline FString FromU8(const std::string& Text)
	{
		const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	inline TSharedPtr<FJsonObject> ParseObject(const std::string& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FromU8(Text)), Object);
		return Object;
	}

	inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
		return Object;
	}

	inline TArray<TSharedPtr<FJsonValue>> ParseArray(const FString& Text)
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Array);
		return Array;
	}

	inline std::string Condensed(const TSharedPtr<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return U8(Text);
	}

	inline std::string Condensed(const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		FString Text;
		FJsonSerializer::Serialize(Array, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return U8(Text);
	}

	// The events of one run, in order, as (type, JSON text) in UTF-8.
	struct FRecordedEvents
	{
		mutable std::mutex Mutex;
		std::vector<std::pair<std::string, std::string>> Events;

		FOrlixAIAgent::FOnAgentEvent MakeDelegate()
		{
			return FOrlixAIAgent::FOnAgentEvent::CreateLambda([this](const FString& Type, const FString& Json) {
				std::lock_guard<std::mutex> Lock(Mutex);
				Events.emplace_back(U8(Type), U8(Json));
			});
		}

		std::vector<std::string> Types() const
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			std::vector<std::string> Result;
			for (const auto& Event : Events)
			{
				Result.push_back(Event.first);
			}
			return Result;
		}

		std::vector<std::string> TextsOf(const std::string& Type) const
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			std::vector<std::string> Result;
			for (const auto& Event : Events)
			{
				if (Event.first == Type)
				{
					Result.push_back(Event.second);
				}
			}
			return Result;
		}

		bool Has(const std::string& Type) const { return !TextsOf(Type).empty(); }

		std::string Last() const
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Events.empty() ? std::string() : Events.back().second;
		}
	};

	/**
	 * A started editor module, a temporary home and project, and the mock model service that the run's
	 * Anthropic base URL points at. Retry delays are near zero.
	 */
	class FAgentTest : public ::testing::Test
	{
	protected:
		void SetUp() override { Module.StartupModule(); }
		void TearDown() override
		{
			Mock.ReleaseHeld();
			Module.ShutdownModule();
		}

		FOrlixAIAgentConfig MakeConfig() const
		{
			FOrlixAIAgentConfig Config;
			Config.Model = TEXT("claude-sonnet-4-6");
			Config.AnthropicApiKey = TEXT("sk-ant-test-secret-key");
			Config.AnthropicBaseUrl = FromU8(Mock.GetBaseUrl());
			Config.ThinkingMode = EThinkingMode::Disabled;
			Config.RetryBaseDelayMs = 1.0;
			Config.RetryJitter = 0.0;
			return Config;
		}

		// Runs the task on a pool worker while this thread, the game thread, pumps its queue.
		FString RunOnWorker(FOrlixAIAgent& Agent, const FString& Task, FRecordedEvents& Events, const FString& SessionId = FString(), const FString& Images = FString())
		{
			std::atomic<bool> bDone{false};
			FString Result;
			FOrlixAIAgent::FOnAgentEvent Delegate = Events.MakeDelegate();
			Async(EAsyncExecution::ThreadPool, [&]() {
				Result = Agent.RunTask(Task, Delegate, Images, SessionId);
				bDone = true;
			});
			EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }, 60000)) << "the run ended";
			while (!bDone)
			{
				PumpGameThreadOnce();
			}
			return Result;
		}

		// The JSON bodies the mock received, in order.
		std::vector<TSharedPtr<FJsonObject>> RequestBodies() const
		{
			std::vector<TSharedPtr<FJsonObject>> Bodies;
			for (const FMockModelRequest& Request : Mock.GetRequests())
			{
				Bodies.push_back(ParseObject(Request.Body));
			}
			return Bodies;
		}

		TArray<TSharedPtr<FJsonObject>> SessionEntries(const FString& SessionId) const { return FOrlixAISessionStorage::LoadAllEntries(SessionId); }

		static std::vector<std::string> EntryTypes(const TArray<TSharedPtr<FJsonObject>>& Entries)
		{
			std::vector<std::string> Types;
			for (const TSharedPtr<FJsonObject>& Entry : Entries)
			{
				Types.push_back(U8(Entry->GetStringField(TEXT("type"))));
			}
			return Types;
		}

		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(FindFreeLoopbackPort()))};
		FOrlixAIModule Module;
		FMockModelService Mock;
	};
}
