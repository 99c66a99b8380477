#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Types/SlateEnums.h"
#include "OrlixAIAgentConfig.h"
#include "Templates/Function.h"
#include "Widgets/SCompoundWidget.h"

class SEditableTextBox;
class STextBlock;

/**
 * The API-key window: one row per model provider where the user stores, replaces or removes its key. A key saved
 * here goes into the encrypted key store and at once into the module's run configuration, so the next run uses it;
 * removing a key falls back to the provider's environment variable. A stored key is never shown, only whether one
 * is configured.
 */
class SOrlixAISettingsDialog : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOrlixAISettingsDialog) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Opens another, non-modal window holding a new dialog (a native child of the active top-level window when there is one). */
	static void OpenAsWindow();

private:
	/** One provider row: what it shows, how it reads and changes the key, and its widgets once built. */
	struct FKeyProvider
	{
		FText Label;
		/** Supplies the key when none is stored. */
		FString EnvVar;
		/** The module's configuration holds a non-empty key for the provider. */
		TFunction<bool()> IsSet;
		/** Stores the key, and on success puts it into the configuration; true on success. */
		TFunction<bool(const FString&)> Save;
		/** Removes the stored key; the configuration takes the environment variable's value. */
		TFunction<void()> Clear;
		TSharedPtr<SEditableTextBox> KeyInput;
		TSharedPtr<STextBlock> StatusText;
	};

	/** Anthropic, OpenAI / Codex Proxy and MiniMax, in row order. */
	static TArray<FKeyProvider> GetKeyProviders();
	/** Sets one key field of the module's run configuration; the settings file is not written. */
	static void ApplyKeyToConfig(FString FOrlixAIAgentConfig::*Field, const FString& Value);

	TSharedRef<SWidget> BuildKeyRow(int32 Index);
	void RefreshStatus(int32 Index);
	FReply OnSaveClicked(int32 Index);
	FReply OnClearClicked(int32 Index);
	/** Enter in a key box acts as its row's Save. */
	void OnKeyCommitted(const FText& Text, ETextCommit::Type CommitType, int32 Index);
	FReply CloseHostingWindow();

	TArray<FKeyProvider> Providers;
};
