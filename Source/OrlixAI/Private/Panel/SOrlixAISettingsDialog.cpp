/*
 * Builds a window with one row per model provider, in which a key can be typed, saved or cleared.
 * A small table of functions and config fields is turned into provider records whose closures do
 * the storing and reading, so the row code is the same for each provider. Button and text-box
 * handlers carry a row index, look up the record in the shared provider array, call its closure
 * and then redraw the row's status from the module's live configuration. The array therefore has
 * to be filled before the rows are built and keep its order while they exist.
 */
#include "Panel/SOrlixAISettingsDialog.h"

#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformMisc.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIKeyStore.h"
#include "OrlixAIModule.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace OrlixAISettingsDialogLook
{
	const FLinearColor ConfiguredColor(0.4f, 0.8f, 0.4f, 1.0f);
	const FLinearColor SaveFailedColor(0.9f, 0.4f, 0.4f, 1.0f);
}

void SOrlixAISettingsDialog::OpenAsWindow()
{
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(TEXT("Orlix Settings")))
		.ClientSize(FVector2D(480, 320))
		.SizingRule(ESizingRule::UserSized)
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			SNew(SOrlixAISettingsDialog)
		];
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	if (TSharedPtr<SWindow> ParentWindow = FSlateApplication::Get().GetActiveTopLevelWindow())
	{
		FSlateApplication::Get().AddWindowAsNativeChild(Window, ParentWindow.ToSharedRef());
	}
	else
	{
		FSlateApplication::Get().AddWindow(Window);
	}
}

// Field is a pointer to member, so one function serves all the key fields. It changes a copy of
// the whole configuration and assigns that back, which leaves the other settings at their current
// values.
void SOrlixAISettingsDialog::ApplyKeyToConfig(FString FOrlixAIAgentConfig::*Field, const FString& Value)
{
	FOrlixAIModule& Module = FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI"));
	FOrlixAIAgentConfig NewConfig = Module.Config;
	NewConfig.*Field = Value;
	Module.Config = NewConfig;
}

TArray<SOrlixAISettingsDialog::FKeyProvider> SOrlixAISettingsDialog::GetKeyProviders()
{
	struct FProviderSpec
	{
		const TCHAR* Label;
		const TCHAR* EnvVar;
		FString FOrlixAIAgentConfig::*Field;
		bool (*SaveKey)(const FString&);
		bool (*ClearKey)();
	};
	// The order here is the row order and thus the index the handlers receive. A new provider
	// needs one more entry, with its own config field and its own save and clear functions.
	const FProviderSpec Specs[] = {
		{TEXT("Anthropic"), TEXT("ANTHROPIC_API_KEY"), &FOrlixAIAgentConfig::AnthropicApiKey, &OrlixAIKeyStore::SaveAnthropicKey, &OrlixAIKeyStore::ClearAnthropicKey},
		{TEXT("OpenAI / Codex Proxy"), TEXT("OPENAI_API_KEY"), &FOrlixAIAgentConfig::OpenAIApiKey, &OrlixAIKeyStore::SaveOpenAIKey, &OrlixAIKeyStore::ClearOpenAIKey},
		{TEXT("MiniMax"), TEXT("MINIMAX_API_KEY"), &FOrlixAIAgentConfig::MinimaxApiKey, &OrlixAIKeyStore::SaveMinimaxKey, &OrlixAIKeyStore::ClearMinimaxKey},
	};

	TArray<FKeyProvider> Result;
	for (const FProviderSpec& Spec : Specs)
	{
		FKeyProvider Provider;
		Provider.Label = FText::FromString(Spec.Label);
		Provider.EnvVar = Spec.EnvVar;
		// The closures outlive this function while Specs is a local array, so they hold a copy of
		// the entry; capturing the loop reference would leave them dangling.
		const FProviderSpec Captured = Spec;
		// Looks at the configuration on each call and not at the key store, so a key that came
		// from the environment variable counts as set too.
		Provider.IsSet = [Captured]() {
			return !(FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI")).Config.*Captured.Field).IsEmpty();
		};
		Provider.Save = [Captured](const FString& Key) {
			// The store comes first: when it refuses the key, the configuration keeps its previous
			// value and the caller gets false.
			const bool bSaved = Captured.SaveKey(Key);
			if (bSaved)
			{
				ApplyKeyToConfig(Captured.Field, Key);
			}
			return bSaved;
		};
		Provider.Clear = [Captured]() {
			Captured.ClearKey();
			// An unset variable reads as an empty string, after which IsSet returns false and the
			// row shows "not set".
			ApplyKeyToConfig(Captured.Field, FPlatformMisc::GetEnvironmentVariable(Captured.EnvVar));
		};
		Result.Add(MoveTemp(Provider));
	}
	return Result;
}

void SOrlixAISettingsDialog::Construct(const FArguments& InArgs)
{
	Providers = GetKeyProviders();

	TSharedRef<SVerticalBox> Rows = SNew(SVerticalBox);
	for (int32 Index = 0; Index < Providers.Num(); ++Index)
	{
		Rows->AddSlot().AutoHeight().Padding(0, 4, 0, 4)[BuildKeyRow(Index)];
	}

	ChildSlot
	[
		SNew(SBorder)
			.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
			.Padding(FMargin(14))
		[
			SNew(SScrollBox)
			+ SScrollBox::Slot()
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 2)
				[
					SNew(STextBlock)
						.Text(FText::FromString(TEXT("API Keys")))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12))
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 6)
				[
					SNew(STextBlock)
						.Text(FText::FromString(TEXT("Stored encrypted on this machine. The matching provider is chosen by the selected model.")))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Italic"), 8))
						.ColorAndOpacity(FSlateColor::UseSubduedForeground())
						.AutoWrapText(true)
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 4)
				[
					SNew(SSeparator)
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					Rows
				]
				+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Right).Padding(0, 12, 0, 0)
				[
					SNew(SButton)
						.Text(FText::FromString(TEXT("Close")))
						.OnClicked(FOnClicked::CreateSP(this, &SOrlixAISettingsDialog::CloseHostingWindow))
				]
			]
		]
	];
}

// Builds the widgets of one row and writes its status text and key box into the provider record,
// where the handlers find them later. The index is bound into the delegates as a payload, so it
// must keep naming the same provider.
TSharedRef<SWidget> SOrlixAISettingsDialog::BuildKeyRow(int32 Index)
{
	FKeyProvider& Provider = Providers[Index];
	// For the third row this gives "Enter MiniMax key (or set MINIMAX_API_KEY)".
	const FString Hint = FString::Printf(TEXT("Enter %s key (or set %s)"), *Provider.Label.ToString(), *Provider.EnvVar);

	TSharedRef<SWidget> Row =
		SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(STextBlock)
					.Text(Provider.Label)
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 10))
			]
			+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center).Padding(8, 0, 0, 0)
			[
				SAssignNew(Provider.StatusText, STextBlock)
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 8))
			]
		]
		+ SVerticalBox::Slot().AutoHeight().Padding(0, 3, 0, 0)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.0f)
			[
				SAssignNew(Provider.KeyInput, SEditableTextBox)
					.IsPassword(true)
					.HintText(FText::FromString(Hint))
					.OnTextCommitted(FOnTextCommitted::CreateSP(this, &SOrlixAISettingsDialog::OnKeyCommitted, Index))
			]
			+ SHorizontalBox::Slot().AutoWidth().Padding(6, 0, 0, 0)
			[
				SNew(SButton)
					.Text(FText::FromString(TEXT("Save")))
					.OnClicked(FOnClicked::CreateSP(this, &SOrlixAISettingsDialog::OnSaveClicked, Index))
			]
			+ SHorizontalBox::Slot().AutoWidth()
			[
				SNew(SButton)
					.Text(FText::FromString(TEXT("Clear")))
					.OnClicked(FOnClicked::CreateSP(this, &SOrlixAISettingsDialog::OnClearClicked, Index))
			]
		];
	// The status text is created empty above, so its first wording has to be set once it exists.
	RefreshStatus(Index);
	return Row;
}

// Derives wording and colour from IsSet alone, so a call also replaces an earlier "save failed".
void SOrlixAISettingsDialog::RefreshStatus(int32 Index)
{
	const FKeyProvider& Provider = Providers[Index];
	if (!Provider.StatusText.IsValid())
	{
		return;
	}
	if (Provider.IsSet())
	{
		Provider.StatusText->SetText(FText::FromString(TEXT("configured")));
		Provider.StatusText->SetColorAndOpacity(OrlixAISettingsDialogLook::ConfiguredColor);
	}
	else
	{
		Provider.StatusText->SetText(FText::FromString(TEXT("not set")));
		Provider.StatusText->SetColorAndOpacity(FSlateColor::UseSubduedForeground());
	}
}

FReply SOrlixAISettingsDialog::OnSaveClicked(int32 Index)
{
	const FKeyProvider& Provider = Providers[Index];
	if (!Provider.KeyInput.IsValid())
	{
		return FReply::Handled();
	}
	// Blanks around a pasted key are dropped: " abc " is saved as "abc". Input of blanks only ends
	// up empty and changes nothing, so an existing key can't be erased this way; that takes Clear.
	const FString Key = Provider.KeyInput->GetText().ToString().TrimStartAndEnd();
	if (Key.IsEmpty())
	{
		return FReply::Handled();
	}
	if (Provider.Save(Key))
	{
		// The box is emptied only after a successful save; after a failed one the typed key stays
		// there for another try.
		Provider.KeyInput->SetText(FText::GetEmpty());
		RefreshStatus(Index);
	}
	else if (Provider.StatusText.IsValid())
	{
		// Written directly, since RefreshStatus would show "configured" if an earlier key is still
		// in use.
		Provider.StatusText->SetText(FText::FromString(TEXT("save failed")));
		Provider.StatusText->SetColorAndOpacity(OrlixAISettingsDialogLook::SaveFailedColor);
	}
	return FReply::Handled();
}

void SOrlixAISettingsDialog::OnKeyCommitted(const FText& Text, ETextCommit::Type CommitType, int32 Index)
{
	// Only Enter saves; leaving the box keeps the typed text unsaved.
	if (CommitType == ETextCommit::OnEnter)
	{
		// Shares the button's path, including trimming and the empty check; the returned reply has
		// no use here.
		OnSaveClicked(Index);
	}
}

// Also discards text typed but not yet saved. The status is refreshed after the clear, so it can
// still read "configured" when the environment variable supplies a key.
FReply SOrlixAISettingsDialog::OnClearClicked(int32 Index)
{
	const FKeyProvider& Provider = Providers[Index];
	Provider.Clear();
	if (Provider.KeyInput.IsValid())
	{
		Provider.KeyInput->SetText(FText::GetEmpty());
	}
	RefreshStatus(Index);
	return FReply::Handled();
}

FReply SOrlixAISettingsDialog::CloseHostingWindow()
{
	if (FSlateApplication::IsInitialized())
	{
		// The dialog holds no pointer to its window, so it asks Slate which window contains it.
		if (TSharedPtr<SWindow> HostWindow = FSlateApplication::Get().FindWidgetWindow(AsShared()))
		{
			// Destruction is queued and not immediate, so this click handler can finish while its
			// widgets still exist.
			HostWindow->RequestDestroyWindow();
		}
	}
	return FReply::Handled();
}
