#pragma once

#include "EditorModules.h"
#include "LoopbackHttp.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "SlateTestUtils.h"
#include <gtest/gtest.h>

namespace OrlixPanelDialogTest
{
	/**
	 * The editor module loaded on a temporary home and project (tool server on a free port, no provider key in the
	 * environment unless a test sets one before SetUp), with the Slate application and an editor main window.
	 */
	class FDialogTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			FSlateApplication::Get().AddWindow(MainWindow);
		}

		void TearDown() override { FModuleManager::Get().UnloadModule(TEXT("OrlixAI")); }

		FOrlixAIModule& Module() const { return FOrlixAIModule::Get(); }

		/** The dialog windows of that title: native children of the main window, in opening order. */
		TArray<TSharedRef<SWindow>> DialogWindows(const FString& Title) const { return OrlixSlateTest::FindWindowsByTitle(Title); }

		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(FindFreeLoopbackPort()))};
		FScopedEnvironmentVariable AnthropicVariable{TEXT("ANTHROPIC_API_KEY"), nullptr};
		FScopedEnvironmentVariable OpenAIVariable{TEXT("OPENAI_API_KEY"), nullptr};
		FScopedEnvironmentVariable MinimaxVariable{TEXT("MINIMAX_API_KEY"), nullptr};
		OrlixSlateTest::FScopedSlateApplication Application;
		TSharedRef<SWindow> MainWindow = SNew(SWindow).Title(FText::FromString(TEXT("Editor")));
	};
}
