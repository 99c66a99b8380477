// The API-key window end to end: real key files in a temporary home, the module's run configuration, and the
// widgets driven as the user drives them.

#include "PanelDialogTestSupport.h"

#include "HAL/FileManager.h"
#include "OrlixAIKeyStore.h"
#include "Panel/SOrlixAISettingsDialog.h"
#include "StringPrinters.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"

using namespace OrlixSlateTest;

namespace
{
	const FLinearColor ConfiguredGreen(0.4f, 0.8f, 0.4f, 1.0f);
	const FLinearColor SaveFailedRed(0.9f, 0.4f, 0.4f, 1.0f);

	class SettingsDialogTest : public OrlixPanelDialogTest::FDialogTest
	{
	protected:
		TSharedRef<SWindow> OpenDialog()
		{
			SOrlixAISettingsDialog::OpenAsWindow();
			const TArray<TSharedRef<SWindow>> Windows = DialogWindows(TEXT("Orlix Settings"));
			check(Windows.Num() > 0);
			return Windows.Last();
		}

		// The text blocks and key boxes of the rows, in row order.
		static TArray<TSharedRef<STextBlock>> Statuses(const TSharedRef<SWidget>& Root)
		{
			TArray<TSharedRef<STextBlock>> Result;
			for (const TSharedRef<STextBlock>& Text : FindWidgets<STextBlock>(Root))
			{
				const FString Value = Text->GetText().ToString();
				if (Value == TEXT("configured") || Value == TEXT("not set") || Value == TEXT("save failed"))
				{
					Result.Add(Text);
				}
			}
			return Result;
		}

		// The button of that label in the row of KeyBox (rows hold their box, then Save, then Clear).
		static bool ClickInRow(const TSharedRef<SWidget>& Root, int32 Row, const FString& Label)
		{
			const TArray<TSharedRef<SButton>> Buttons = FindWidgets<SButton>(Root);
			const int32 Index = Row * 2 + (Label == TEXT("Save") ? 0 : 1);
			if (!Buttons.IsValidIndex(Index) || !FindTextBlock(Buttons[Index], Label).IsValid())
			{
				return false;
			}
			Buttons[Index]->SimulateClick();
			return true;
		}
	};
}

TEST_F(SettingsDialogTest, EachOpeningIsAnotherNativeChildWindowWithThreeProviderRows)
{
	const TSharedRef<SWindow> First = OpenDialog();
	const TSharedRef<SWindow> Second = OpenDialog();
	EXPECT_NE(First, Second);
	EXPECT_EQ(First->GetParentWindow(), TSharedPtr<SWindow>(MainWindow));
	// The first dialog is the active window when the second opens.
	EXPECT_EQ(Second->GetParentWindow(), TSharedPtr<SWindow>(First));
	EXPECT_TRUE(First->IsVisible());
	EXPECT_EQ(First->GetClientSizeInScreen(), FVector2D(480, 320));
	EXPECT_EQ(First->GetSizingRule(), ESizingRule::UserSized);
	EXPECT_FALSE(First->HasMaximizeBox());
	EXPECT_FALSE(First->HasMinimizeBox());

	const TSharedRef<SWidget> Root = First->GetContent();
	const TArray<TSharedRef<SBorder>> Borders = FindWidgets<SBorder>(Root);
	ASSERT_FALSE(Borders.IsEmpty());
	EXPECT_EQ(Borders[0]->GetBorderImage(), FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")));
	EXPECT_EQ(Borders[0]->GetPadding(), FMargin(14));
	ASSERT_TRUE(FindTextBlock(Root, TEXT("API Keys")).IsValid());
	EXPECT_EQ(FindTextBlock(Root, TEXT("API Keys"))->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12));

	const TArray<TSharedRef<SEditableTextBox>> Boxes = FindWidgets<SEditableTextBox>(Root);
	const TArray<TSharedRef<STextBlock>> Rows = Statuses(Root);
	ASSERT_EQ(Boxes.Num(), 3);
	ASSERT_EQ(Rows.Num(), 3);
	const TCHAR* const Hints[] = {TEXT("Enter Anthropic key (or set ANTHROPIC_API_KEY)"), TEXT("Enter OpenAI / Codex Proxy key (or set OPENAI_API_KEY)"),
		TEXT("Enter MiniMax key (or set MINIMAX_API_KEY)")};
	for (int32 Row = 0; Row < 3; ++Row)
	{
		SCOPED_TRACE(Row);
		EXPECT_TRUE(Boxes[Row]->IsPassword());
		EXPECT_EQ(Boxes[Row]->GetHintText().ToString(), FString(Hints[Row]));
		EXPECT_EQ(Rows[Row]->GetText().ToString(), FString(TEXT("not set")));
		EXPECT_EQ(Rows[Row]->GetColorAndOpacity(), FSlateColor::UseSubduedForeground());
	}

	// Close ends only its own window (and the windows opened on top of it).
	EXPECT_TRUE(ClickButton(Second->GetContent(), TEXT("Close")));
	ASSERT_EQ(DialogWindows(TEXT("Orlix Settings")).Num(), 1);
	EXPECT_EQ(DialogWindows(TEXT("Orlix Settings"))[0], First);
	EXPECT_TRUE(ClickButton(Root, TEXT("Close")));
	EXPECT_TRUE(DialogWindows(TEXT("Orlix Settings")).IsEmpty());
	EXPECT_TRUE(MainWindow->IsVisible());
}

TEST_F(SettingsDialogTest, SavingStoresTheTrimmedKeyAndConfiguresItAtOnce)
{
	const TSharedRef<SWidget> Root = OpenDialog()->GetContent();
	const TArray<TSharedRef<SEditableTextBox>> Boxes = FindWidgets<SEditableTextBox>(Root);
	ASSERT_EQ(Boxes.Num(), 3);

	struct FRow
	{
		int32 Row;
		FString Typed;
		bool bPressEnter;
		FString ConfigKey;
		bool (*LoadKey)(FString&);
		FString FOrlixAIAgentConfig::*Field;
	};
	const FRow Cases[] = {
		{0, TEXT(" \tsk-ant-1\t "), false, TEXT("sk-ant-1"), &OrlixAIKeyStore::LoadAnthropicKey, &FOrlixAIAgentConfig::AnthropicApiKey},
		{1, TEXT("sk-openai-2  "), true, TEXT("sk-openai-2"), &OrlixAIKeyStore::LoadOpenAIKey, &FOrlixAIAgentConfig::OpenAIApiKey},
		{2, TEXT("  mm-3"), false, TEXT("mm-3"), &OrlixAIKeyStore::LoadMinimaxKey, &FOrlixAIAgentConfig::MinimaxApiKey},
	};
	for (const FRow& Case : Cases)
	{
		SCOPED_TRACE(Case.Row);
		// Leaving the box does not save; Enter or the Save button does.
		ASSERT_TRUE(EnterText(Root, Boxes[Case.Row], Case.Typed, ETextCommit::OnUserMovedFocus));
		EXPECT_TRUE((Module().Config.*Case.Field).IsEmpty());
		if (Case.bPressEnter)
		{
			Boxes[Case.Row]->SimulateCommit(ETextCommit::OnEnter);
		}
		else
		{
			ASSERT_TRUE(ClickInRow(Root, Case.Row, TEXT("Save")));
		}
		EXPECT_EQ(Module().Config.*Case.Field, Case.ConfigKey);
		FString Stored;
		EXPECT_TRUE(Case.LoadKey(Stored));
		EXPECT_EQ(Stored, Case.ConfigKey);
		EXPECT_TRUE(Boxes[Case.Row]->GetText().IsEmpty());
		EXPECT_EQ(Statuses(Root)[Case.Row]->GetText().ToString(), FString(TEXT("configured")));
		EXPECT_EQ(Statuses(Root)[Case.Row]->GetColorAndOpacity(), FSlateColor(ConfiguredGreen));
	}

	// White space only is ignored: nothing stored, no message, the text stays.
	ASSERT_TRUE(EnterText(Root, Boxes[0], TEXT(" \t "), ETextCommit::OnEnter));
	EXPECT_EQ(Module().Config.AnthropicApiKey, FString(TEXT("sk-ant-1")));
	EXPECT_EQ(Statuses(Root)[0]->GetText().ToString(), FString(TEXT("configured")));
	EXPECT_EQ(Boxes[0]->GetText().ToString(), FString(TEXT(" \t ")));
}

TEST_F(SettingsDialogTest, ARefusedWriteShowsSaveFailedAndKeepsThePreviousKey)
{
	const TSharedRef<SWidget> Root = OpenDialog()->GetContent();
	const TSharedRef<SEditableTextBox> AnthropicBox = FindWidgets<SEditableTextBox>(Root)[0];
	ASSERT_TRUE(EnterText(Root, AnthropicBox, TEXT("sk-old"), ETextCommit::OnEnter));
	ASSERT_EQ(Module().Config.AnthropicApiKey, FString(TEXT("sk-old")));

	// A folder where the key file goes: the atomic replace cannot put a file there (even for root).
	const FString KeyPath = OrlixAIKeyStore::GetAnthropicKeyPath();
	ASSERT_TRUE(IFileManager::Get().Delete(*KeyPath));
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(KeyPath / TEXT("blocker")), true));

	ASSERT_TRUE(EnterText(Root, AnthropicBox, TEXT("sk-new"), ETextCommit::OnEnter));
	EXPECT_EQ(Statuses(Root)[0]->GetText().ToString(), FString(TEXT("save failed")));
	EXPECT_EQ(Statuses(Root)[0]->GetColorAndOpacity(), FSlateColor(SaveFailedRed));
	EXPECT_EQ(Module().Config.AnthropicApiKey, FString(TEXT("sk-old")));
	EXPECT_EQ(AnthropicBox->GetText().ToString(), FString(TEXT("sk-new")));
	IFileManager::Get().DeleteDirectory(*KeyPath, false, true);
}

class SettingsDialogEnvironmentTest : public SettingsDialogTest
{
protected:
	FScopedEnvironmentVariable OpenAIFromEnvironment{TEXT("OPENAI_API_KEY"), TEXT("sk-from-env")};
};

TEST_F(SettingsDialogEnvironmentTest, ClearFallsBackToTheEnvironmentVariable)
{
	const TSharedRef<SWidget> Root = OpenDialog()->GetContent();
	ASSERT_EQ(Statuses(Root).Num(), 3);
	EXPECT_EQ(Statuses(Root)[1]->GetText().ToString(), FString(TEXT("configured")));

	const TSharedRef<SEditableTextBox> OpenAIBox = FindWidgets<SEditableTextBox>(Root)[1];
	ASSERT_TRUE(EnterText(Root, OpenAIBox, TEXT("sk-stored"), ETextCommit::OnEnter));
	ASSERT_EQ(Module().Config.OpenAIApiKey, FString(TEXT("sk-stored")));
	ASSERT_TRUE(OrlixAIKeyStore::HasOpenAIKey());

	OpenAIBox->SimulateTyping(FText::FromString(TEXT("half-typed")));
	ASSERT_TRUE(ClickInRow(Root, 1, TEXT("Clear")));
	EXPECT_FALSE(OrlixAIKeyStore::HasOpenAIKey());
	EXPECT_EQ(Module().Config.OpenAIApiKey, FString(TEXT("sk-from-env")));
	EXPECT_EQ(Statuses(Root)[1]->GetText().ToString(), FString(TEXT("configured")));
	EXPECT_TRUE(OpenAIBox->GetText().IsEmpty());

	// Without a variable, clearing leaves the provider unset.
	ASSERT_TRUE(EnterText(Root, FindWidgets<SEditableTextBox>(Root)[2], TEXT("mm-1"), ETextCommit::OnEnter));
	ASSERT_TRUE(ClickInRow(Root, 2, TEXT("Clear")));
	EXPECT_TRUE(Module().Config.MinimaxApiKey.IsEmpty());
	EXPECT_EQ(Statuses(Root)[2]->GetText().ToString(), FString(TEXT("not set")));
}
