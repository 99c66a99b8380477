/*
 * Drives three parts of Slate through their public calls: a command set bound to an input chord,
 * nomad tabs opened through tab managers, and a style set that resolves an icon by name. The
 * managers and registries behind them are global, so each test registers what it needs under its
 * own names, checks the lookups, then unregisters and checks that the lookup comes back empty.
 * Registration has to come before the first lookup, and the tests share no fixture or objects.
 */
#include "Framework/Commands/Commands.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/Docking/TabManager.h"
#include "Brushes/SlateImageBrush.h"
#include "StringPrinters.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Widgets/Docking/SDockTab.h"
#include <gtest/gtest.h>

// UI_COMMAND reads this macro for the namespace of its label and tooltip texts, so it must be
// defined before RegisterCommands.
#define LOCTEXT_NAMESPACE "SlateStandInTest"

namespace
{
	class FTestCommands : public TCommands<FTestCommands>
	{
	public:
		FTestCommands() : TCommands(TEXT("TestContext"), INVTEXT("Test"), NAME_None, TEXT("TestStyle")) {}
		void RegisterCommands() override
		{
			UI_COMMAND(DoIt, "Do It", "Does it", EUserInterfaceActionType::Button, FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::L));
		}
		// UI_COMMAND turns this identifier into the command name, and puts the context name in
		// front for the icon's style name: TestContext.DoIt. Renaming the field changes both.
		TSharedPtr<FUICommandInfo> DoIt;
	};

	// Makes a new tab on each call, so comparing tab pointers tells a fresh spawn from a reused
	// tab.
	TSharedRef<SDockTab> SpawnNomad(const FSpawnTabArgs&)
	{
		return SNew(SDockTab).TabRole(ETabRole::NomadTab);
	}
}

TEST(SlateStandIn, CommandSetRegistersItsCommandsAndUnregistersThem)
{
	FTestCommands::Register();
	const FTestCommands& Commands = FTestCommands::Get();
	ASSERT_TRUE(Commands.DoIt.IsValid());
	EXPECT_EQ(Commands.DoIt->GetLabel().ToString(), FString(TEXT("Do It")));
	EXPECT_EQ(Commands.DoIt->GetIcon().GetStyleSetName(), FName(TEXT("TestStyle")));
	// Equals with CaseSensitive is used because == on FString and FName ignores letter case.
	EXPECT_TRUE(Commands.DoIt->GetDescription().ToString().Equals(TEXT("Does it"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Commands.DoIt->GetIcon().GetStyleName().ToString().Equals(TEXT("TestContext.DoIt"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Commands.DoIt->GetCommandName().ToString().Equals(TEXT("DoIt"), ESearchCase::CaseSensitive));
	const FInputChord CtrlShiftL(EModifierKey::Control | EModifierKey::Shift, EKeys::L);
	EXPECT_EQ(FInputBindingManager::Get().GetCommandInfoFromInputChord(TEXT("TestContext"), CtrlShiftL, false), Commands.DoIt);
	// The modifiers are part of the chord, so L alone must not find the command.
	EXPECT_FALSE(FInputBindingManager::Get().GetCommandInfoFromInputChord(TEXT("TestContext"), FInputChord(EKeys::L), false).IsValid());

	TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
	int32 Runs = 0;
	List->MapAction(Commands.DoIt, FExecuteAction::CreateLambda([&Runs]() { ++Runs; }));
	EXPECT_TRUE(List->IsActionMapped(Commands.DoIt));
	EXPECT_TRUE(List->ExecuteAction(Commands.DoIt.ToSharedRef()));
	EXPECT_EQ(Runs, 1);

	FTestCommands::Unregister();
	EXPECT_FALSE(FTestCommands::IsRegistered());
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("TestContext")).IsValid());
}

TEST(SlateStandIn, InvokingANomadTabSpawnsItOnceAndKeepsTheLastInvokedTabInFront)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("TestNomadA"), FOnSpawnTab::CreateStatic(&SpawnNomad));
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("TestNomadB"), FOnSpawnTab::CreateStatic(&SpawnNomad));

	TSharedPtr<SDockTab> TabA = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("TestNomadA")));
	ASSERT_TRUE(TabA.IsValid());
	EXPECT_EQ(TabA->GetTabRole(), ETabRole::NomadTab);
	EXPECT_TRUE(TabA->IsForeground());
	TSharedPtr<SDockTab> TabB = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("TestNomadB")));
	EXPECT_FALSE(TabA->IsForeground());
	// Getting the same pointer back shows that the open tab was brought forward and SpawnNomad did
	// not run again.
	EXPECT_EQ(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("TestNomadA"))), TabA);
	EXPECT_TRUE(TabA->IsForeground());
	EXPECT_FALSE(TabB->IsForeground());

	// An asset editor's own tab manager opens nomad tabs too.
	TSharedRef<FTabManager> EditorTabs = FGlobalTabmanager::Get()->NewTabManager(SNew(SDockTab).TabRole(ETabRole::MajorTab));
	TSharedPtr<SDockTab> InEditor = EditorTabs->TryInvokeTab(FTabId(TEXT("TestNomadA")));
	ASSERT_TRUE(InEditor.IsValid());
	// TabA is still open, yet the editor's manager gives a different tab: reuse is per manager,
	// while the nomad spawner is shared.
	EXPECT_NE(InEditor, TabA);

	// The tabs are closed before their spawners go, so the last lookup finds neither an open tab
	// nor a way to make one.
	InEditor->RequestCloseTab();
	TabA->RequestCloseTab();
	TabB->RequestCloseTab();
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TEXT("TestNomadA"));
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TEXT("TestNomadB"));
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("TestNomadA"))).IsValid());
}

TEST(SlateStandIn, StyleSetMakesImagePathsUnderItsContentRootAndIsFoundByName)
{
	TSharedRef<FSlateStyleSet> Style = MakeShared<FSlateStyleSet>(TEXT("TestStyleSet"));
	Style->SetContentRoot(TEXT("/plugin/Resources"));
	// RootToContentDir joins root, name and extension into /plugin/Resources/Icon40.png. The style
	// set owns the brush from here on, so the test does not delete it.
	Style->Set(TEXT("Test.Icon"), new FSlateImageBrush(Style->RootToContentDir(TEXT("Icon40"), TEXT(".png")), FVector2D(40.0, 40.0)));
	FSlateStyleRegistry::RegisterSlateStyle(*Style);

	// FSlateIcon stores names and looks the brush up in the registry on each GetIcon call, which
	// is why this one object yields a brush now and null after the style is unregistered.
	const FSlateIcon Icon(TEXT("TestStyleSet"), TEXT("Test.Icon"));
	ASSERT_NE(Icon.GetIcon(), nullptr);
	EXPECT_EQ(Icon.GetIcon()->GetResourceName(), FName(TEXT("/plugin/Resources/Icon40.png")));
	EXPECT_EQ(Icon.GetIcon()->GetImageSize(), FVector2D(40.0, 40.0));

	FSlateStyleRegistry::UnRegisterSlateStyle(*Style);
	EXPECT_EQ(Icon.GetIcon(), nullptr);
}

#undef LOCTEXT_NAMESPACE
