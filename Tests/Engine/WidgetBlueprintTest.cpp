/*
 * Builds a widget tree in memory, saves and reloads its blueprint, and checks that the hierarchy,
 * slot layout and class members survive the round trip. The fixture loads the editor modules
 * before the test body and holds a scoped project while it runs. The single test goes through
 * stages that depend on each other: it fills the tree, queries it, regenerates the class so that
 * variables become properties, reloads, and finally edits the reloaded copy. Values set early,
 * such as the position (40, 60) and the child order, are the ones compared after loading.
 */
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "EditorModules.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>

class WidgetBlueprintTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }
	FScopedTestProject Project;
};

TEST_F(WidgetBlueprintTest, TreesOfPanelsAndSlotsLoadBackWithTheirLayout)
{
	UWidgetBlueprint* Blueprint = Cast<UWidgetBlueprint>(MakeTestBlueprint(TEXT("/Game/UI/WBP_Hud"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
	ASSERT_NE(Blueprint, nullptr);
	ASSERT_NE(Blueprint->WidgetTree, nullptr);
	EXPECT_EQ(Blueprint->WidgetTree->GetOuter(), Blueprint);
	EXPECT_EQ(Blueprint->GeneratedClass->GetClass(), UWidgetBlueprintGeneratedClass::StaticClass());

	UWidgetTree* Tree = Blueprint->WidgetTree;
	UCanvasPanel* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("RootCanvas"));
	Tree->RootWidget = Root;
	UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Column"));
	// AddChild returns the slot that ties the child to the panel. A canvas gives a
	// UCanvasPanelSlot, and position and z-order live there rather than on Column.
	UCanvasPanelSlot* ColumnSlot = Cast<UCanvasPanelSlot>(Root->AddChild(Column));
	ASSERT_NE(ColumnSlot, nullptr);
	ColumnSlot->SetPosition(FVector2D(40, 60));
	ColumnSlot->SetZOrder(3);
	UTextBlock* Title = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("TitleText"));
	Title->SetText(FText::FromString(TEXT("Score")));
	Column->AddChild(Title);
	UButton* Quit = Tree->ConstructWidget<UButton>(UButton::StaticClass(), TEXT("QuitButton"));
	// Quit goes in front of Title although it is added later, so the order is Quit 0, Title 1; the
	// index and reload checks below rely on it.
	Column->InsertChildAt(0, Quit);
	UTextBlock* QuitLabel = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("QuitLabel"));
	// Clearing the flag keeps this label out of the class's properties, which the null lookup
	// after regeneration confirms.
	QuitLabel->bIsVariable = false;
	ASSERT_NE(Quit->AddChild(QuitLabel), nullptr);
	EXPECT_EQ(Quit->AddChild(Tree->ConstructWidget<UTextBlock>()), nullptr) << "a button holds one child";

	EXPECT_EQ(Title->GetParent(), Column);
	EXPECT_EQ(Column->GetChildIndex(Quit), 0);
	EXPECT_EQ(Tree->FindWidget(FName(TEXT("QuitLabel"))), QuitLabel);
	int32 Index = INDEX_NONE;
	EXPECT_EQ(UWidgetTree::FindWidgetParent(Title, Index), Column);
	EXPECT_EQ(Index, 1);
	TArray<UWidget*> All;
	Tree->GetAllWidgets(All);
	// Parents come before their children, and siblings follow slot order. The text block the
	// button refused hangs from no parent and is absent.
	EXPECT_EQ(All, TArray<UWidget*>({Root, Column, Quit, QuitLabel, Title}));

	Blueprint->OnVariableAdded(TEXT("TitleText"));
	// Class properties come from regeneration, so the lookups have to follow it.
	Blueprint->RegenerateClass(Blueprint->GeneratedClass.Get(), nullptr);
	FObjectProperty* TitleVariable = CastField<FObjectProperty>(Blueprint->GeneratedClass->FindPropertyByName(TEXT("TitleText")));
	ASSERT_NE(TitleVariable, nullptr) << "widgets marked as variables are members of the class";
	EXPECT_EQ(TitleVariable->PropertyClass, UTextBlock::StaticClass());
	EXPECT_EQ(Blueprint->GeneratedClass->FindPropertyByName(TEXT("QuitLabel")), nullptr);

	UWidgetBlueprint* Loaded = SaveAndReload(Blueprint);
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->WidgetTree, nullptr);
	UCanvasPanel* LoadedRoot = Cast<UCanvasPanel>(Loaded->WidgetTree->RootWidget);
	ASSERT_NE(LoadedRoot, nullptr);
	ASSERT_EQ(LoadedRoot->GetChildrenCount(), 1);
	UVerticalBox* LoadedColumn = Cast<UVerticalBox>(LoadedRoot->GetChildAt(0));
	ASSERT_NE(LoadedColumn, nullptr);
	const UCanvasPanelSlot* LoadedSlot = Cast<UCanvasPanelSlot>(LoadedColumn->Slot);
	ASSERT_NE(LoadedSlot, nullptr);
	EXPECT_EQ(LoadedSlot->GetPosition(), FVector2D(40, 60));
	EXPECT_EQ(LoadedSlot->ZOrder, 3);
	EXPECT_EQ(LoadedSlot->Parent, LoadedRoot);
	ASSERT_EQ(LoadedColumn->GetChildrenCount(), 2);
	EXPECT_EQ(LoadedColumn->GetChildAt(0)->GetName(), TEXT("QuitButton"));
	UTextBlock* LoadedTitle = Cast<UTextBlock>(LoadedColumn->GetChildAt(1));
	ASSERT_NE(LoadedTitle, nullptr);
	EXPECT_EQ(LoadedTitle->GetText().ToString(), TEXT("Score"));
	EXPECT_FALSE(Cast<UTextBlock>(Loaded->WidgetTree->FindWidget(FName(TEXT("QuitLabel"))))->bIsVariable);
	// The GUID must match the one in the saved blueprint, so the name still refers to the same
	// variable after loading.
	EXPECT_EQ(Loaded->WidgetVariableNameToGuidMap.FindRef(TEXT("TitleText")), Blueprint->WidgetVariableNameToGuidMap.FindRef(TEXT("TitleText")));
	EXPECT_NE(Loaded->GeneratedClass->FindPropertyByName(TEXT("TitleText")), nullptr);

	// Taking a widget out of its panel.
	EXPECT_TRUE(Loaded->WidgetTree->RemoveWidget(LoadedTitle));
	EXPECT_EQ(LoadedTitle->GetParent(), nullptr);
	EXPECT_EQ(LoadedColumn->GetChildrenCount(), 1);
}
