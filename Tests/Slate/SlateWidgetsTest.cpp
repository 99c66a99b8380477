/*
 * Exercises the Slate widgets without a user: each test builds a small widget tree with the
 * declarative syntax, drives it through the helpers of OrlixSlateTest or through the application,
 * and reads the outcome back from the widgets. The first tests work on detached trees, while the
 * window and tick tests first create a scoped application. Handlers write into locals captured by
 * reference, so those locals are declared before the tree that uses them. The tick test also
 * registers spawners with the global tab manager and has to remove them before it ends.
 */
#include "SlateTestUtils.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "StringPrinters.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

using namespace OrlixSlateTest;

namespace
{
	// Counts its ticks and the time they brought.
	class STickCounter : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(STickCounter) {}
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs) {}
		// Both totals grow only here, so a widget that is skipped keeps its zeros, and the sum of
		// the deltas shows whether the time passed to the application arrived unchanged.
		void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override
		{
			++Ticks;
			Elapsed += InDeltaTime;
		}

		int32 Ticks = 0;
		float Elapsed = 0.0f;
	};
}

TEST(SlateWidgets, DeclarativeTreeKeepsSlotOptionsArgumentsAndChildren)
{
	// Declared ahead of the tree because SAssignNew fills it in while the expression below is
	// being evaluated.
	TSharedPtr<STextBlock> Status;
	int32 Clicks = 0;
	const TSharedRef<SWidget> Root =
		SNew(SBorder)
			.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
			.Padding(FMargin(6, 3, 6, 3))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 2)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().FillWidth(1.0f)[SNew(SSpacer)]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 4, 0)
				[
					SNew(SImage).Image(FAppStyle::GetBrush(TEXT("Icons.Help"))).ColorAndOpacity(FSlateColor::UseForeground())
				]
				+ SHorizontalBox::Slot().AutoWidth()
				[
					SNew(SButton)
						.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton")))
						.ToolTipText(FText::FromString(TEXT("Open the help")))
						.Text(FText::FromString(TEXT("Help")))
						.OnClicked(FOnClicked::CreateLambda([&Clicks]() {
							// Counts in the test's own local, which lets the checks below tell a
							// click that ran the handler from one that was merely reported.
							++Clicks;
							return FReply::Handled();
						}))
				]
			]
			+ SVerticalBox::Slot().FillHeight(1.0f)
			[
				SNew(SOverlay)
				+ SOverlay::Slot()[SNew(SSeparator)]
				+ SOverlay::Slot().HAlign(HAlign_Center)
				[
					SAssignNew(Status, STextBlock)
						.Text(FText::FromString(TEXT("Loading...")))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 18))
						.ColorAndOpacity(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f))
						.AutoWrapText(true)
						.Visibility(EVisibility::Collapsed)
				]
			]
			+ SVerticalBox::Slot().AutoHeight()
			[
				SNew(SButton).Text(FText::FromString(TEXT("Disabled"))).IsEnabled(false)
			]
		];

	// The static cast checks nothing at run time; it holds because the outermost widget above is
	// made with SNew(SBorder).
	const TSharedRef<SBorder> Border = StaticCastSharedRef<SBorder>(Root);
	EXPECT_EQ(Border->GetBorderImage(), FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")));
	// The equality above looks up the same name on both sides, so it would also pass if that name
	// fell back to the default brush. This check rules that out.
	EXPECT_NE(Border->GetBorderImage(), FAppStyle::Get().GetDefaultBrush());
	EXPECT_EQ(Border->GetPadding(), FMargin(6, 3, 6, 3));

	const TArray<TSharedRef<SVerticalBox>> Boxes = FindWidgets<SVerticalBox>(Root);
	// These are assertions rather than expectations because the slot indexes that follow would be
	// out of range if the counts were wrong.
	ASSERT_EQ(Boxes.Num(), 1);
	ASSERT_EQ(Boxes[0]->NumSlots(), 3);
	EXPECT_EQ(Boxes[0]->GetSlot(0).GetSizeRule(), FSizeParam::SizeRule_Auto);
	EXPECT_EQ(Boxes[0]->GetSlot(0).GetPadding(), FMargin(0, 0, 0, 2));
	EXPECT_EQ(Boxes[0]->GetSlot(1).GetSizeRule(), FSizeParam::SizeRule_Stretch);
	EXPECT_EQ(Boxes[0]->GetSlot(1).GetSizeValue(), 1.0f);

	const TArray<TSharedRef<SHorizontalBox>> Rows = FindWidgets<SHorizontalBox>(Root);
	ASSERT_EQ(Rows.Num(), 1);
	EXPECT_EQ(Rows[0]->GetSlot(0).GetWidget()->GetType(), FName(TEXT("SSpacer")));
	EXPECT_EQ(Rows[0]->GetSlot(1).GetVerticalAlignment(), VAlign_Center);
	EXPECT_EQ(Rows[0]->GetSlot(1).GetPadding(), FMargin(0, 0, 4, 0));
	const TArray<TSharedRef<SImage>> Images = FindWidgets<SImage>(Root);
	ASSERT_EQ(Images.Num(), 1);
	EXPECT_EQ(Images[0]->GetColorAndOpacity(), FSlateColor::UseForeground());

	// SAssignNew hands out the same widget the tree holds, with its arguments and base arguments.
	ASSERT_TRUE(Status.IsValid());
	// The text block is collapsed, yet it must be found: this search goes by the text and does not
	// skip hidden widgets.
	EXPECT_EQ(FindTextBlock(Root, TEXT("Loading...")), Status);
	EXPECT_EQ(Status->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 18));
	EXPECT_EQ(Status->GetColorAndOpacity(), FSlateColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f)));
	EXPECT_TRUE(Status->GetAutoWrapText());
	EXPECT_EQ(Status->GetVisibility(), EVisibility::Collapsed);
	EXPECT_EQ(FindWidgets<SOverlay>(Root)[0]->GetSlot(1).GetHorizontalAlignment(), HAlign_Center);

	const TSharedPtr<SButton> Help = FindButton(Root, TEXT("Help"));
	ASSERT_TRUE(Help.IsValid());
	// Compares addresses, not contents, so the button must keep the very style object that the
	// style set hands out.
	EXPECT_EQ(Help->GetButtonStyle(), &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton")));
	// Without this, a lookup that returned one shared fallback for every name would satisfy the
	// line above.
	EXPECT_NE(Help->GetButtonStyle(), &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("PrimaryButton")));
	EXPECT_EQ(Help->GetToolTipText().ToString(), FString(TEXT("Open the help")));
	EXPECT_TRUE(ClickButton(Root, TEXT("Help")));
	EXPECT_EQ(Clicks, 1);

	// A click reaches only usable buttons: a disabled button, or one under a disabled or collapsed parent, ignores it.
	EXPECT_FALSE(ClickButton(Root, TEXT("Disabled")));
	// The row holds the Help button but not the one labelled Disabled. It is enabled again before
	// the next step, so that the following refusal can come only from the collapsed box.
	Rows[0]->SetEnabled(false);
	EXPECT_FALSE(ClickButton(Root, TEXT("Help")));
	Rows[0]->SetEnabled(true);
	Boxes[0]->SetVisibility(EVisibility::Collapsed);
	EXPECT_FALSE(ClickButton(Root, TEXT("Help")));
	// Still one: the refused clicks returned false and also left the handler alone.
	EXPECT_EQ(Clicks, 1);
	// An unknown label gives the same false as an unusable button, so the result alone does not
	// tell the two apart.
	EXPECT_FALSE(ClickButton(Root, TEXT("No such button")));
}

TEST(SlateWidgets, BoxSlotsKeepWhatTheirDeclarationSaysAndAddedSlotsJoinWhenTheStatementEnds)
{
	struct FCase
	{
		const char* Why;
		// A function rather than a stored slot, so that each case makes fresh slot arguments that
		// the box can take over. The chained setters need MoveTemp to hand their result out by
		// value, while a bare Slot() is already a temporary.
		TFunction<SVerticalBox::FSlot::FSlotArguments()> Declare;
		FSizeParam::ESizeRule SizeRule;
		float SizeValue;
		float MinSize;
		float MaxSize;
		FMargin Padding;
		EHorizontalAlignment HAlign;
		EVerticalAlignment VAlign;
	};
	// Each row lists the full expected state, including the defaults its declaration leaves alone.
	// For example, FillHeight(3.0f).AutoHeight() must end as Auto, with nothing left of the
	// stretch rule, and Padding(3.0f, 5.0f) must become left 3, top 5, right 3, bottom 5.
	const FCase Cases[] = {
		{"an undeclared slot stretches by one and fills", [] { return SVerticalBox::Slot(); }, FSizeParam::SizeRule_Stretch, 1.0f, 0.0f, 0.0f,
			FMargin(), HAlign_Fill, VAlign_Fill},
		{"auto height sizes to the content", [] { return MoveTemp(SVerticalBox::Slot().AutoHeight()); }, FSizeParam::SizeRule_Auto, 0.0f,
			0.0f, 0.0f, FMargin(), HAlign_Fill, VAlign_Fill},
		{"fill height keeps its coefficient", [] { return MoveTemp(SVerticalBox::Slot().FillHeight(2.5f)); }, FSizeParam::SizeRule_Stretch,
			2.5f, 0.0f, 0.0f, FMargin(), HAlign_Fill, VAlign_Fill},
		{"the last size rule declared wins", [] { return MoveTemp(SVerticalBox::Slot().FillHeight(3.0f).AutoHeight()); },
			FSizeParam::SizeRule_Auto, 0.0f, 0.0f, 0.0f, FMargin(), HAlign_Fill, VAlign_Fill},
		{"min and max height are kept", [] { return MoveTemp(SVerticalBox::Slot().MinHeight(10.0f).MaxHeight(40.0f)); },
			FSizeParam::SizeRule_Stretch, 1.0f, 10.0f, 40.0f, FMargin(), HAlign_Fill, VAlign_Fill},
		{"two padding numbers are horizontal then vertical", [] { return MoveTemp(SVerticalBox::Slot().Padding(3.0f, 5.0f)); },
			FSizeParam::SizeRule_Stretch, 1.0f, 0.0f, 0.0f, FMargin(3, 5, 3, 5), HAlign_Fill, VAlign_Fill},
		{"four padding numbers go left, top, right, bottom", [] { return MoveTemp(SVerticalBox::Slot().Padding(1, 2, 3, 4)); },
			FSizeParam::SizeRule_Stretch, 1.0f, 0.0f, 0.0f, FMargin(1, 2, 3, 4), HAlign_Fill, VAlign_Fill},
		{"alignment is kept in any order with the rest",
			[] { return MoveTemp(SVerticalBox::Slot().VAlign(VAlign_Bottom).AutoHeight().HAlign(HAlign_Right)); }, FSizeParam::SizeRule_Auto,
			0.0f, 0.0f, 0.0f, FMargin(), HAlign_Right, VAlign_Bottom},
	};
	for (const FCase& Case : Cases)
	{
		// Adds the case's sentence to any failure in this pass, since the line number is the same
		// for every row.
		SCOPED_TRACE(Case.Why);
		// The brackets bind tighter than the plus, so the spacer becomes the slot's content before
		// the slot is added to the box.
		const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox) + Case.Declare()[SNew(SSpacer)];
		ASSERT_EQ(Box->NumSlots(), 1);
		const SVerticalBox::FSlot& Slot = Box->GetSlot(0);
		EXPECT_EQ(Slot.GetWidget()->GetType(), FName(TEXT("SSpacer")));
		EXPECT_EQ(Slot.GetSizeRule(), Case.SizeRule);
		// The size value is compared only for stretched slots; the 0.0f in the Auto rows is a
		// placeholder that is never checked.
		if (Case.SizeRule == FSizeParam::SizeRule_Stretch)
		{
			EXPECT_EQ(Slot.GetSizeValue(), Case.SizeValue);
		}
		EXPECT_EQ(Slot.GetMinSize(), Case.MinSize);
		EXPECT_EQ(Slot.GetMaxSize(), Case.MaxSize);
		EXPECT_EQ(Slot.GetPadding(), Case.Padding);
		EXPECT_EQ(Slot.GetHorizontalAlignment(), Case.HAlign);
		EXPECT_EQ(Slot.GetVerticalAlignment(), Case.VAlign);
	}

	// A slot added to a built box joins it, after the declared ones, once the statement that declares it ends.
	const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SNew(SSpacer)];
	// The padding is a single number here, so it must apply to all four sides, as FMargin(4) does
	// below.
	Row->AddSlot().FillWidth(2.0f).Padding(4)[SNew(STextBlock)];
	ASSERT_EQ(Row->NumSlots(), 2);
	EXPECT_EQ(Row->GetSlot(0).GetSizeRule(), FSizeParam::SizeRule_Auto);
	EXPECT_EQ(Row->GetSlot(1).GetWidget()->GetType(), FName(TEXT("STextBlock")));
	EXPECT_EQ(Row->GetSlot(1).GetSizeRule(), FSizeParam::SizeRule_Stretch);
	EXPECT_EQ(Row->GetSlot(1).GetSizeValue(), 2.0f);
	EXPECT_EQ(Row->GetSlot(1).GetPadding(), FMargin(4));
	ASSERT_EQ(Row->GetChildren()->Num(), 2);
	// The generic child list and the typed slots must agree on order and identity, because code
	// that walks the tree may use either.
	EXPECT_EQ(Row->GetChildren()->GetChildAt(1), Row->GetSlot(1).GetWidget());
}

TEST(SlateWidgets, EntryWidgetsFireTheirEventsAsTheUserWould)
{
	// One log shared by all three widgets, so the final comparison checks the order of events
	// across widgets as well as their contents.
	TArray<FString> Events;
	TSharedPtr<SEditableTextBox> KeyBox;
	TSharedPtr<SMultiLineEditableTextBox> Description;
	TSharedPtr<SCheckBox> Attach;
	const TSharedRef<SWidget> Root =
		SNew(SScrollBox)
		+ SScrollBox::Slot()
		[
			SAssignNew(KeyBox, SEditableTextBox)
				.IsPassword(true)
				.HintText(FText::FromString(TEXT("Enter key")))
				.OnTextCommitted(FOnTextCommitted::CreateLambda([&Events](const FText& Text, ETextCommit::Type CommitType) {
					// The commit type is logged as a number: 2 for OnUserMovedFocus and 1 for
					// OnEnter, as the expected list shows.
					Events.Add(FString::Printf(TEXT("commit %d %s"), static_cast<int32>(CommitType), *Text.ToString()));
				}))
		]
		+ SScrollBox::Slot()
		[
			SNew(SBox).MinDesiredWidth(480).MinDesiredHeight(120)
			[
				SAssignNew(Description, SMultiLineEditableTextBox)
					.AutoWrapText(true)
					.OnTextChanged(FOnTextChanged::CreateLambda([&Events](const FText& Text) { Events.Add(TEXT("changed ") + Text.ToString()); }))
			]
		]
		+ SScrollBox::Slot()
		[
			SAssignNew(Attach, SCheckBox)
				.OnCheckStateChanged(FOnCheckStateChanged::CreateLambda([&Events](ECheckBoxState State) {
					Events.Add(FString::Printf(TEXT("checked %d"), static_cast<int32>(State)));
				}))
			[
				SNew(STextBlock).Text(FText::FromString(TEXT("Attach")))
			]
		];

	EXPECT_TRUE(KeyBox->IsPassword());
	EXPECT_EQ(KeyBox->GetHintText().ToString(), FString(TEXT("Enter key")));
	EXPECT_TRUE(Description->GetAutoWrapText());
	const TSharedRef<SBox> SizeBox = FindWidgets<SBox>(Root)[0];
	EXPECT_EQ(SizeBox->GetMinDesiredWidth().Get(), 480.0f);
	EXPECT_EQ(SizeBox->GetMinDesiredHeight().Get(), 120.0f);
	// A minimum size must not turn into a fixed one, so the override stays unset although both
	// minimums were given.
	EXPECT_FALSE(SizeBox->GetWidthOverride().IsSet());

	// The spaces around the key are deliberate: the box must pass on the text untrimmed. After
	// "commit 2 " come two more spaces, which is why the expected entry has three before sk-1 and
	// two at its end.
	EXPECT_TRUE(EnterText(Root, KeyBox.ToSharedRef(), TEXT("  sk-1  "), ETextCommit::OnUserMovedFocus));
	EXPECT_TRUE(EnterText(Root, KeyBox.ToSharedRef(), TEXT("sk-2"), ETextCommit::OnEnter));
	EXPECT_EQ(KeyBox->GetText().ToString(), FString(TEXT("sk-2")));
	// Setting the text from code is not a commit, so the expected list has no entry for it.
	KeyBox->SetText(FText());
	EXPECT_TRUE(KeyBox->GetText().IsEmpty());
	// This box binds only its change event, so the entry must add "changed broken" and no commit
	// line.
	EXPECT_TRUE(EnterText(Root, Description.ToSharedRef(), TEXT("broken"), ETextCommit::Default));

	EXPECT_FALSE(Attach->IsChecked());
	// Toggling runs the handler as well as changing the state. The two toggles log "checked 1" and
	// then "checked 0", leaving the box unchecked as it began.
	Attach->ToggleCheckedState();
	EXPECT_TRUE(Attach->IsChecked());
	Attach->ToggleCheckedState();
	EXPECT_EQ(Attach->GetCheckedState(), ECheckBoxState::Unchecked);
	// Disabling comes after the toggles and must log nothing, since the list ends with the second
	// toggle.
	Attach->SetEnabled(false);
	EXPECT_FALSE(IsUsable(Root, Attach.ToSharedRef()));

	const TArray<FString> Expected = {TEXT("commit 2   sk-1  "), TEXT("commit 1 sk-2"), TEXT("changed broken"), TEXT("checked 1"), TEXT("checked 0")};
	EXPECT_EQ(Events, Expected);
}

TEST(SlateWidgets, WindowsTrackParentsActivityAndTheWidgetsTheyHold)
{
	// Declared first so that it is destroyed last, after the local references to the windows are
	// gone.
	FScopedSlateApplication Application;
	TSharedPtr<STextBlock> Inner;
	const TSharedRef<SWindow> Main = SNew(SWindow).Title(FText::FromString(TEXT("Main")));
	const TSharedRef<SWindow> Dialog = SNew(SWindow)
		.Title(FText::FromString(TEXT("Dialog")))
		.ClientSize(FVector2D(480, 320))
		.SizingRule(ESizingRule::UserSized)
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			SNew(SBorder)[SNew(SVerticalBox) + SVerticalBox::Slot()[SAssignNew(Inner, STextBlock)]]
		];
	EXPECT_EQ(Dialog->GetClientSizeInScreen(), FVector2D(480, 320));
	EXPECT_EQ(Dialog->GetSizingRule(), ESizingRule::UserSized);
	EXPECT_FALSE(Dialog->HasMaximizeBox());
	EXPECT_FALSE(Dialog->HasMinimizeBox());

	// Both windows have been built by now, but building one does not open it; only adding it to
	// the application can make it active.
	EXPECT_FALSE(FSlateApplication::Get().GetActiveTopLevelWindow().IsValid());
	FSlateApplication::Get().AddWindow(Main);
	FSlateApplication::Get().AddWindowAsNativeChild(Dialog, Main);
	EXPECT_TRUE(Dialog->IsVisible());
	EXPECT_EQ(Dialog->GetParentWindow(), TSharedPtr<SWindow>(Main));
	// The window added last is the active one, even though it is a child of Main.
	EXPECT_EQ(FSlateApplication::Get().GetActiveTopLevelWindow(), TSharedPtr<SWindow>(Dialog));
	// The text block sits two levels down, inside a box inside a border, so the lookup has to
	// search the window's whole content.
	EXPECT_EQ(FSlateApplication::Get().FindWidgetWindow(Inner.ToSharedRef()), TSharedPtr<SWindow>(Dialog));
	// Main and Dialog are both open, yet this list has one entry, so its size is not the number of
	// open windows.
	EXPECT_EQ(FSlateApplication::Get().GetInteractiveTopLevelWindows().Num(), 1);
	EXPECT_EQ(FindWindowsByTitle(TEXT("Dialog")).Num(), 1);

	// A second dialog is another window; closing the main window closes its native children too.
	const TSharedRef<SWindow> Second = SNew(SWindow).Title(FText::FromString(TEXT("Dialog")));
	FSlateApplication::Get().AddWindowAsNativeChild(Second, Main);
	EXPECT_EQ(FindWindowsByTitle(TEXT("Dialog")).Num(), 2);
	Second->RequestDestroyWindow();
	EXPECT_EQ(FindWindowsByTitle(TEXT("Dialog")).Num(), 1);
	// Closing the active window passes activity to the dialog opened before it, not to their
	// common parent.
	EXPECT_EQ(FSlateApplication::Get().GetActiveTopLevelWindow(), TSharedPtr<SWindow>(Dialog));

	// Only Main is asked to close. The local references keep Dialog and Inner alive, so the checks
	// below see real widgets that no longer belong to an open window, rather than null pointers.
	Main->RequestDestroyWindow();
	EXPECT_FALSE(Dialog->IsVisible());
	EXPECT_TRUE(GetAllWindows().IsEmpty());
	EXPECT_FALSE(FSlateApplication::Get().FindWidgetWindow(Inner.ToSharedRef()).IsValid());
	EXPECT_FALSE(FSlateApplication::Get().GetActiveTopLevelWindow().IsValid());
}

TEST(SlateWidgets, TickReachesShownWidgetsOfOpenWindowsAndForegroundTabs)
{
	FScopedSlateApplication Application;
	TSharedPtr<STickCounter> InWindow;
	TSharedPtr<STickCounter> Collapsed;
	TSharedPtr<STickCounter> InHiddenWindow;
	// The two counters share a window and differ only in the collapsed border around one of them,
	// so a difference in ticks comes from visibility alone.
	const TSharedRef<SWindow> Window = SNew(SWindow)
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()[SAssignNew(InWindow, STickCounter)]
		+ SVerticalBox::Slot()[SNew(SBorder).Visibility(EVisibility::Collapsed)[SAssignNew(Collapsed, STickCounter)]]
	];
	FSlateApplication::Get().AddWindow(Window);
	// The false argument adds the window without showing it, so its counter should stay at zero.
	FSlateApplication::Get().AddWindow(SNew(SWindow)[SAssignNew(InHiddenWindow, STickCounter)], false);

	TSharedPtr<STickCounter> InFrontTab;
	TSharedPtr<STickCounter> InBackTab;
	TSharedPtr<STickCounter> InEditorTab;
	const TSharedRef<SDockTab> OwnerTab = SNew(SDockTab).TabRole(ETabRole::MajorTab);
	// A second manager beside the global one, used below to show that tabs opened through it are
	// ticked as well.
	const TSharedRef<FTabManager> EditorTabs = FGlobalTabmanager::Get()->NewTabManager(OwnerTab);
	const FName BackId(TEXT("SlateWidgetsBack")), FrontId(TEXT("SlateWidgetsFront"));
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(BackId, FOnSpawnTab::CreateLambda([&InBackTab](const FSpawnTabArgs&) {
		return SNew(SDockTab).TabRole(ETabRole::NomadTab)[SAssignNew(InBackTab, STickCounter)];
	}));
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(FrontId, FOnSpawnTab::CreateLambda([&InFrontTab, &InEditorTab](const FSpawnTabArgs&) {
		// This spawner runs twice. The first call finds InFrontTab empty and fills it; the second
		// fills InEditorTab. The global manager must therefore invoke the tab before the editor's
		// manager does, or the two counters would swap roles.
		TSharedPtr<STickCounter>& Target = InFrontTab.IsValid() ? InEditorTab : InFrontTab;
		return SNew(SDockTab).TabRole(ETabRole::NomadTab)[SAssignNew(Target, STickCounter)];
	}));
	const TSharedPtr<SDockTab> BackTab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(BackId));
	// Invoked after BackTab so that it ends up in front and covers it; swapping the two calls
	// would reverse the expected ticks.
	const TSharedPtr<SDockTab> FrontTab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(FrontId));
	// The spawner was registered with the global manager only, so the editor's manager has to find
	// it there.
	const TSharedPtr<SDockTab> EditorTab = EditorTabs->TryInvokeTab(FTabId(FrontId));

	// Two ticks of 0.25 give each shown counter 2 ticks, and the one in the window 0.5 seconds in
	// total.
	FSlateApplication::Get().TickWithDeltaTime(0.25f);
	FSlateApplication::Get().TickWithDeltaTime(0.25f);
	struct FRow
	{
		// Refers to the pointer variables above, which outlive the table, instead of taking
		// further shares in the widgets.
		const TSharedPtr<STickCounter>& Counter;
		int32 ExpectedTicks;
		const char* Why;
	};
	const FRow Rows[] = {
		{InWindow, 2, "shown widget of a shown window"},
		{Collapsed, 0, "under a collapsed border"},
		{InHiddenWindow, 0, "window added without showing it"},
		{InFrontTab, 2, "nomad tab in front"},
		{InBackTab, 0, "nomad tab behind another"},
		{InEditorTab, 2, "tab in front in an editor's tab manager"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Why);
		// A tab counter is still null if its spawner never ran, so this stops the test before the
		// pointer is followed.
		ASSERT_TRUE(Row.Counter.IsValid());
		EXPECT_EQ(Row.Counter->Ticks, Row.ExpectedTicks);
	}
	EXPECT_FLOAT_EQ(InWindow->Elapsed, 0.5f);

	// Closed windows and tabs tick no more.
	Window->RequestDestroyWindow();
	FrontTab->RequestCloseTab();
	FSlateApplication::Get().TickWithDeltaTime(0.25f);
	// The local pointers keep the counters alive after their window and tab close, so the old
	// totals can still be read: 2 from the first round and nothing from the third tick.
	EXPECT_EQ(InWindow->Ticks, 2);
	EXPECT_EQ(InFrontTab->Ticks, 2);
	// Closing the front tab brings this one forward, so the third tick is its first.
	EXPECT_EQ(InBackTab->Ticks, 1);

	// The global tab manager outlives this test, and the spawners capture locals by reference.
	// Leaving them registered would let a later call write through dangling references.
	BackTab->RequestCloseTab();
	EditorTab->RequestCloseTab();
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(BackId);
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(FrontId);
}

TEST(SlateWidgets, ClipboardHoldsTheLastCopiedText)
{
	// Covers plain text, then a line break with an accented letter and a character outside the
	// basic plane, then empty text. The empty one comes last so that it has to replace real
	// content.
	const FString Texts[] = {TEXT("first"), TEXT("second line\nwith \u00e9 and \U0001F600"), TEXT("")};
	for (const FString& Text : Texts)
	{
		FPlatformApplicationMisc::ClipboardCopy(*Text);
		// Starts with other text so that a paste that leaves its argument untouched fails, which
		// matters most for the empty case.
		FString Pasted = TEXT("stale");
		FPlatformApplicationMisc::ClipboardPaste(Pasted);
		EXPECT_EQ(Pasted, Text);
	}
}
