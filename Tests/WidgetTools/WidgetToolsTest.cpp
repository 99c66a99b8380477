/*
 * Drives the describe, overview and edit routes for Widget Blueprints from request to stored
 * asset. A test loads the sample HUD or builds a scratch blueprint, posts a JSON body, compares
 * the reply with exact texts, and then looks at the same blueprint in memory. Where saving matters
 * it unloads the package, loads it again and first checks that the pointer differs, so that the
 * values come from the file. Operations of one batch run in order on the same tree, so a later one
 * sees what an earlier one did, and results are matched by position. Two tests leave HTTP out and
 * call the module's handlers or the tree check directly.
 */
#include "Animation/WidgetAnimation.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/BorderSlot.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/GridPanel.h"
#include "Components/GridSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/NamedSlot.h"
#include "Components/Overlay.h"
#include "Components/ScrollBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "HAL/FileManager.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LoopbackHttp.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "SampleProjectToolTest.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/UObjectHash.h"
#include "WidgetBlueprint.h"
#include "WidgetTools/OrlixAIWidgetTreeCheck.h"
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

// The widget read and edit tools through the real tool server with its token, on a copy of the sample project.
namespace
{
	const TCHAR* const HudPath = TEXT("/Game/UI/WBP_HUD");
	const TCHAR* const ScratchPath = TEXT("/Game/Tests/WBP_Scratch");
	const TCHAR* const InnerPath = TEXT("/Game/Tests/WBP_Inner");

	class WidgetToolsTest : public FSampleProjectToolTest
	{
	protected:
		void SetUp() override
		{
			// The base set-up runs first, and the paths are appended afterwards so that entries it
			// may have put into MadePackages stay.
			FSampleProjectToolTest::SetUp();
			// Packages the tests make: the next test's project has packages of the same names.
			MadePackages.Append({ScratchPath, InnerPath});
		}

		/** The reply envelope of a widget route for a body. */
		TSharedPtr<FJsonObject> Call(const char* Route, const FString& Body) const
		{
			// Refused requests are expected to answer with status 200 as well. What tells them
			// apart is the envelope: its success flag, and an error object in place of the data.
			const FLoopbackReply Reply = Client.Post(std::string("/api/v1/") + Route, TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", Token}});
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			// A reply that is no JSON object has already failed the check above. The empty object
			// lets the caller go on without a null check, so the test reports its other mismatches
			// too instead of crashing.
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The data of a successful reply. */
		TSharedPtr<FJsonObject> Data(const char* Route, const FString& Body) const
		{
			const TSharedPtr<FJsonObject> Envelope = Call(Route, Body);
			// This is the success of the request, not of its operations. A batch whose operations
			// were refused still passes here, so a test of edit_widget has to look at the results
			// array as well.
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Body);
			const TSharedPtr<FJsonObject>* Found = nullptr;
			// A missing data object is replaced by an empty one, so callers can read fields
			// without testing the pointer.
			return Envelope->TryGetObjectField(TEXT("data"), Found) ? *Found : MakeShared<FJsonObject>();
		}

		/** The data of an edit_widget batch (Operations a JSON array text) on the Widget Blueprint at Path. */
		TSharedPtr<FJsonObject> Edit(const TCHAR* Path, const FString& Operations) const
		{
			// Operations is put into the body as it stands and must therefore be valid JSON. A
			// mistake in it makes the request fail with INVALID_JSON, which shows up as the failed
			// success check in Data.
			return Data("edit_widget", FString::Printf(TEXT("{\"widget\": \"%s\", \"operations\": %s}"), Path, *Operations));
		}

		// LoadObject returns the object in memory when there is one, so a second call normally
		// gives the same pointer. After UnloadTestPackage it has to read the package file and
		// gives a new object; the tests that check saving depend on that.
		static UWidgetBlueprint* LoadHud() { return LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/UI/WBP_HUD.WBP_HUD")); }

		/** A new Widget Blueprint without a root widget. */
		static UWidgetBlueprint* MakeWidgetBlueprint(const TCHAR* Path)
		{
			return Cast<UWidgetBlueprint>(MakeTestBlueprint(Path, UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
		}
	};

	/** The node of the named widget anywhere below Node (Node included), or null. */
	TSharedPtr<FJsonObject> FindNode(const TSharedPtr<FJsonObject>& Node, const FString& Name)
	{
		// An invalid Node is handed back as null, which also ends the recursion for a child that
		// is no object. The comparison uses FString's ==, which ignores case, so names that differ
		// in case alone count as the same.
		if (!Node.IsValid() || Node->GetStringField(TEXT("name")) == Name)
		{
			return Node;
		}
		const TArray<TSharedPtr<FJsonValue>>* Children = nullptr;
		if (Node->TryGetArrayField(TEXT("children"), Children))
		{
			for (const TSharedPtr<FJsonValue>& Child : *Children)
			{
				// Depth first, in child order: the first match ends the search. A widget without a
				// children array is simply a leaf.
				if (TSharedPtr<FJsonObject> Found = FindNode(Child->AsObject(), Name))
				{
					return Found;
				}
			}
		}
		return nullptr;
	}

	/** The JSON text of a value, compact, for comparisons with expected texts. */
	FString JsonText(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		// The condensed policy writes no spaces or line breaks, and fields come out in the order
		// the object holds them. The expected texts therefore pin the field order of a reply as
		// well as its values, and adding or moving a field in the tool means changing them.
		FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}

	// Wraps the object in a value so that both overloads share one writer and give the same
	// format.
	FString JsonText(const TSharedPtr<FJsonObject>& Object) { return JsonText(MakeShared<FJsonValueObject>(Object)); }

	TArray<TSharedPtr<FJsonObject>> ResultsOf(const FJsonObject& Data)
	{
		TArray<TSharedPtr<FJsonObject>> Results;
		for (const TSharedPtr<FJsonValue>& Value : Data.GetArrayField(TEXT("results")))
		{
			Results.Add(Value->AsObject());
		}
		return Results;
	}

	/** One expected operation result: success (Code null), or the error code and message. */
	struct FExpectedResult
	{
		// Null stands for success, and then Message is not looked at.
		const TCHAR* Code;
		FString Message;
	};

	// Compares a batch's results with the expected ones by position. The ASSERT on the count
	// leaves this function alone and not the calling test, but it does keep the loop from indexing
	// past the shorter array.
	void ExpectResults(const FJsonObject& Data, const TArray<FExpectedResult>& Expected)
	{
		const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(Data);
		ASSERT_EQ(Results.Num(), Expected.Num());
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			SCOPED_TRACE(testing::Message() << "result " << Index << ": " << TCHAR_TO_UTF8(*JsonText(Results[Index])));
			const FJsonObject& Result = *Results[Index];
			// The index field written into the result must match its place in the array. This
			// shows that a refused operation keeps its entry instead of moving the later ones up.
			EXPECT_EQ(Result.GetNumberField(TEXT("index")), Index);
			EXPECT_EQ(Result.GetBoolField(TEXT("success")), Expected[Index].Code == nullptr);
			if (Expected[Index].Code)
			{
				EXPECT_EQ(Result.GetStringField(TEXT("error_code")), Expected[Index].Code);
				EXPECT_EQ(Result.GetStringField(TEXT("message")), Expected[Index].Message);
			}
		}
	}

	// Makes a widget owned by Tree and, given a Parent, adds it there, which creates the slot of
	// the class that fits the panel. With a null Parent the widget has no slot: the caller makes
	// it the root, binds it to a named slot, or leaves it as an orphan.
	template <typename T>
	T* AddTo(UWidgetTree* Tree, UPanelWidget* Parent, const TCHAR* Name)
	{
		T* Widget = Tree->ConstructWidget<T>(T::StaticClass(), Name);
		if (Parent)
		{
			Parent->AddChild(Widget);
		}
		return Widget;
	}
}

TEST_F(WidgetToolsTest, TheSampleHudReadsAsATreeAndAsAnOverview)
{
	// The short asset name is enough here, while the overview below uses the package path. The
	// reply names the full object path, so both forms lead to the same asset.
	const TSharedPtr<FJsonObject> Tree = Data("describe_widget", TEXT(R"({"widget": "WBP_HUD"})"));
	EXPECT_EQ(Tree->GetStringField(TEXT("widget")), TEXT("/Game/UI/WBP_HUD.WBP_HUD"));
	EXPECT_EQ(Tree->GetStringField(TEXT("parent_class")), TEXT("UserWidget"));
	// The six are RootCanvas, StatusColumn, HealthText, HealthBar, PauseButton and PauseLabel. The
	// root counts too.
	EXPECT_EQ(Tree->GetNumberField(TEXT("widget_count")), 6);
	// The orphaned field is left out when there is nothing to list, whereas named_slots is present
	// even when empty.
	EXPECT_FALSE(Tree->HasField(TEXT("orphaned")));
	EXPECT_EQ(JsonText(Tree->GetObjectField(TEXT("named_slots"))), TEXT("{}"));
	const TSharedPtr<FJsonObject> Root = Tree->GetObjectField(TEXT("root"));
	EXPECT_EQ(Root->GetStringField(TEXT("class")), TEXT("CanvasPanel"));
	EXPECT_FALSE(Root->HasField(TEXT("slot"))) << "the root sits in no slot";
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("StatusColumn"))->GetObjectField(TEXT("slot"))),
		TEXT(R"({"class":"CanvasPanelSlot","position":[40,40],"size":[300,80],"anchors":[0,0,0,0],"alignment":[0,0],"auto_size":false,"z_order":0})"));
	// fill is reported although the size rule is Auto and does not use it, so a reader sees the
	// value that would apply after a switch to Fill.
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("HealthText"))),
		TEXT(R"({"name":"HealthText","class":"TextBlock","is_variable":true,"slot":{"class":"VerticalBoxSlot","padding":[0,0,0,0],"size_rule":"Auto","fill":1,)"
			 R"("h_align":"Fill","v_align":"Fill"},"text":"Health: 100"})"));
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("PauseButton"))->GetArrayField(TEXT("children"))[0]),
		TEXT(R"({"name":"PauseLabel","class":"TextBlock","is_variable":false,"slot":{"class":"ButtonSlot"},"text":"Pause"})"))
		<< "a slot class outside the six carries its class alone";

	const TSharedPtr<FJsonObject> Overview = Data("widget_overview", TEXT(R"({"widget": "/Game/UI/WBP_HUD"})"));
	EXPECT_EQ(Overview->GetStringField(TEXT("root_class")), TEXT("CanvasPanel"));
	EXPECT_EQ(Overview->GetNumberField(TEXT("widget_count")), 6);
	// Widgets not marked as variables are left out: PauseLabel, shown above with is_variable
	// false, is missing here. FindRef gives the raw JSON value, so arrays can go to JsonText
	// without a typed getter.
	EXPECT_EQ(JsonText(Overview->Values.FindRef(TEXT("variables"))),
		TEXT(R"([{"name":"HealthText","class":"TextBlock"},{"name":"HealthBar","class":"ProgressBar"},{"name":"PauseButton","class":"Button"}])"));
	EXPECT_EQ(JsonText(Overview->Values.FindRef(TEXT("animations"))), TEXT("[]"));
	EXPECT_EQ(JsonText(Overview->Values.FindRef(TEXT("graphs"))), TEXT(R"(["EventGraph"])"));
}

TEST_F(WidgetToolsTest, TheTreeShowsOrphansNamedSlotsAndEverySlotKindAndTheOverviewItsBindings)
{
	UWidgetBlueprint* Blueprint = MakeWidgetBlueprint(ScratchPath);
	UWidgetTree* Tree = Blueprint->WidgetTree;
	// Header has no parent and the tree has no root yet. It is therefore reported twice: as a
	// named slot, through the binding made next, and as an orphan, because no panel holds it.
	UNamedSlot* Header = AddTo<UNamedSlot>(Tree, nullptr, TEXT("Header"));
	Tree->NamedSlotBindings.Add(TEXT("Header"), Header);
	const TSharedPtr<FJsonObject> Without = Data("describe_widget", FString::Printf(TEXT("{\"widget\": \"%s\"}"), ScratchPath));
	// A tree without a root still has the root field, with JSON null in it. HasField alone would
	// not tell the two states apart.
	EXPECT_TRUE(Without->Values.FindRef(TEXT("root"))->IsNull());
	EXPECT_EQ(JsonText(Without->GetObjectField(TEXT("named_slots"))), TEXT(R"({"Header":""})")) << "an empty named slot maps to \"\"";
	EXPECT_EQ(JsonText(Without->Values.FindRef(TEXT("orphaned"))), TEXT(R"([{"name":"Header","class":"NamedSlot","is_variable":true,"children":[]}])"));

	UHorizontalBox* Row = AddTo<UHorizontalBox>(Tree, nullptr, TEXT("Row"));
	Tree->RootWidget = Row;
	UTextBlock* Label = AddTo<UTextBlock>(Tree, Row, TEXT("Label"));
	UHorizontalBoxSlot* LabelSlot = Cast<UHorizontalBoxSlot>(Label->Slot);
	// SetSize replaces rule and value together, so Value is written after it. The pair of an
	// automatic rule with 2.5 shows that the reply reports both independently.
	LabelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
	LabelSlot->Size.Value = 2.5f;
	// 7 is none of the named horizontal alignments. It stands for a damaged or unfamiliar value in
	// an asset, which the reader must still be able to print.
	LabelSlot->HorizontalAlignment = static_cast<EHorizontalAlignment>(7);
	LabelSlot->VerticalAlignment = VAlign_Bottom;
	UGridPanel* Grid = AddTo<UGridPanel>(Tree, Row, TEXT("Grid"));
	UTextBlock* Cell = AddTo<UTextBlock>(Tree, Grid, TEXT("Cell"));
	// Row and column span are the two values changed on this slot. The expected text also holds
	// column 0 and row span 1, which are the defaults, so a mix-up between the four numbers would
	// show.
	Cast<UGridSlot>(Cell->Slot)->SetRow(2);
	Cast<UGridSlot>(Cell->Slot)->SetColumnSpan(3);
	UOverlay* Layers = AddTo<UOverlay>(Tree, Row, TEXT("Layers"));
	UBorder* Frame = AddTo<UBorder>(Tree, Layers, TEXT("Frame"));
	AddTo<UTextBlock>(Tree, Frame, TEXT("Framed"));
	// The animation and the two bindings below are added to the blueprint directly and without a
	// compile. The overview has to read them from the blueprint itself.
	UWidgetAnimation* FadeIn = NewObject<UWidgetAnimation>(Blueprint, TEXT("FadeIn"));
	Blueprint->Animations.Add(FadeIn);
	// One binding of each kind. In the overview both use the field named function: for the first
	// it holds GetLabelText, for the property binding it holds LabelColor, and kind tells them
	// apart. They are listed in the order added here.
	Blueprint->Bindings.Add({TEXT("Label"), TEXT("Text"), TEXT("GetLabelText"), NAME_None, FGuid(), EBindingKind::Function});
	Blueprint->Bindings.Add({TEXT("Label"), TEXT("ColorAndOpacity"), TEXT("LabelColor"), TEXT("LabelColor"), FGuid(), EBindingKind::Property});

	// The same blueprint is read a second time after changes that were neither compiled nor saved,
	// so the tool must describe the object in memory and not the file.
	const TSharedPtr<FJsonObject> With = Data("describe_widget", FString::Printf(TEXT("{\"widget\": \"%s\"}"), ScratchPath));
	const TSharedPtr<FJsonObject> Root = With->GetObjectField(TEXT("root"));
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("Label"))->GetObjectField(TEXT("slot"))),
		TEXT(R"({"class":"HorizontalBoxSlot","padding":[0,0,0,0],"size_rule":"Auto","fill":2.5,"h_align":"Fill","v_align":"Bottom"})"))
		<< "an automatic size still shows its value; an alignment outside the four names reads Fill";
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("Cell"))->GetObjectField(TEXT("slot"))), TEXT(R"({"class":"GridSlot","row":2,"column":0,"row_span":1,"column_span":3})"));
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("Frame"))->GetObjectField(TEXT("slot"))), TEXT(R"({"class":"OverlaySlot","padding":[0,0,0,0],"h_align":"Fill","v_align":"Fill"})"));
	// This padding was not set by the test: 4,2,4,2 is what a new border slot starts with, unlike
	// the zero padding of the other slots here.
	EXPECT_EQ(JsonText(FindNode(Root, TEXT("Framed"))->GetObjectField(TEXT("slot"))), TEXT(R"({"class":"BorderSlot","padding":[4,2,4,2],"h_align":"Fill","v_align":"Fill"})"));
	// Row, Label, Grid, Cell, Layers, Frame and Framed make seven, and Header is the eighth.
	// Header still has no parent, so it stays the single orphan in the next check.
	EXPECT_EQ(With->GetNumberField(TEXT("widget_count")), 8) << "the root's tree and the named slot";
	EXPECT_EQ(With->GetArrayField(TEXT("orphaned")).Num(), 1);

	const TSharedPtr<FJsonObject> Overview = Data("widget_overview", FString::Printf(TEXT("{\"widget\": \"%s\"}"), ScratchPath));
	EXPECT_EQ(Overview->GetStringField(TEXT("root_class")), TEXT("HorizontalBox"));
	EXPECT_EQ(JsonText(Overview->Values.FindRef(TEXT("named_slots"))), TEXT(R"(["Header"])"));
	EXPECT_EQ(JsonText(Overview->Values.FindRef(TEXT("animations"))), TEXT(R"(["FadeIn"])"));
	EXPECT_EQ(JsonText(Overview->Values.FindRef(TEXT("bindings"))),
		TEXT(R"([{"widget":"Label","property":"Text","function":"GetLabelText","kind":"Function"},)"
			 R"({"widget":"Label","property":"ColorAndOpacity","function":"LabelColor","kind":"Property"}])"));
}

// Follows the order in which a request is checked: the body must be a JSON object, then the widget
// field is looked at, then operations, and the asset is looked up last. An edit that stops at one
// of these points must not open a transaction.
TEST_F(WidgetToolsTest, RequestsThatCannotRunAreRefusedInOrderWithoutAnUndoStep)
{
	struct FCase
	{
		const char* Route;
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
		// Null means that the suggestions are not compared for this case.
		const TCHAR* Suggestion;
	};
	// The body [1] is valid JSON but no object, so it gets the same error as an empty body. In
	// contrast, operations [1] passes as a non-empty array, since its entries are not looked at
	// yet, and that request gets as far as the lookup of BP_Door.
	const FCase Cases[] = {
		{"describe_widget", TEXT(""), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), nullptr},
		{"edit_widget", TEXT("[1]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON"), nullptr},
		{"widget_overview", TEXT("{}"), TEXT("MISSING_FIELD"), TEXT("'widget' field is required and must be a non-empty string"), nullptr},
		{"edit_widget", TEXT(R"({"widget": "", "operations": []})"), TEXT("MISSING_FIELD"), TEXT("'widget' field is required and must be a non-empty string"), nullptr},
		// "operations" is checked before the lookup.
		{"edit_widget", TEXT(R"({"widget": "/Game/__DoesNotExist__/WBP_Nope", "operations": []})"), TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array"), nullptr},
		{"edit_widget", TEXT(R"({"widget": "WBP_HUD", "operations": {"action": "add_widget"}})"), TEXT("MISSING_FIELD"), TEXT("'operations' must be a non-empty array"), nullptr},
		{"describe_widget", TEXT(R"({"widget": "/Game/Blueprints/BP_Door"})"), TEXT("WIDGET_BLUEPRINT_NOT_FOUND"),
			TEXT("'/Game/Blueprints/BP_Door' is a Blueprint but not a Widget Blueprint (UMG)"), TEXT("describe_widget and widget_overview only work on Widget Blueprints; use describe_graph for ordinary Blueprints")},
		{"edit_widget", TEXT(R"({"widget": "BP_Door", "operations": [1]})"), TEXT("WIDGET_BLUEPRINT_NOT_FOUND"), TEXT("'BP_Door' is a Blueprint but not a Widget Blueprint (UMG)"),
			TEXT("edit_widget only works on Widget Blueprints; use edit_graph for ordinary Blueprints")},
		{"widget_overview", TEXT(R"({"widget": "/Game/__DoesNotExist__/WBP_Nope"})"), TEXT("WIDGET_BLUEPRINT_NOT_FOUND"),
			TEXT("Widget Blueprint not found: /Game/__DoesNotExist__/WBP_Nope"), TEXT("Use search_assets with class_filter='WidgetBlueprint' to find the correct path")},
	};
	// Compared again after the loop. A transaction opened by a refused request, even an empty one,
	// would make the undo queue longer.
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Route << " " << TCHAR_TO_UTF8(Case.Body));
		const TSharedPtr<FJsonObject> Envelope = Call(Case.Route, Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
		if (Case.Suggestion)
		{
			// Comparing the whole array means that there is exactly one suggestion.
			EXPECT_EQ(JsonText(Error->Values.FindRef(TEXT("suggestions"))), FString::Printf(TEXT("[\"%s\"]"), Case.Suggestion));
		}
	}
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), UndoSteps);
}

TEST_F(WidgetToolsTest, ABuiltUpTreeIsSavedAndOneUndoTakesTheWholeBatchBack)
{
	ASSERT_NE(MakeWidgetBlueprint(ScratchPath), nullptr);
	// The scratch blueprint has no root, so the first widget, given without a parent, becomes it.
	// Classes are accepted by their plain name, with a space as in Vertical Box, or in lower case.
	// The unknown class in the middle fails by itself: the two operations after it still run, and
	// OkButton finds Stack, which was made one step earlier.
	const TSharedPtr<FJsonObject> Built = Edit(ScratchPath, TEXT(R"JSON([
		{"action": "add_widget", "class": "CanvasPanel", "name": "RootCanvas"},
		{"action": "add_widget", "class": "TextBlock", "name": "Title", "parent": "RootCanvas", "is_variable": true},
		{"action": "add_widget", "class": "NotARealWidgetXyz", "parent": "RootCanvas"},
		{"action": "add_widget", "class": "Vertical Box", "name": "Stack", "parent": "RootCanvas"},
		{"action": "add_widget", "class": "button", "name": "OkButton", "parent": "Stack"}
	])JSON"));
	ExpectResults(*Built, {{nullptr, {}}, {nullptr, {}}, {TEXT("UNKNOWN_WIDGET_CLASS"), TEXT("unknown widget class 'NotARealWidgetXyz'")}, {nullptr, {}}, {nullptr, {}}});
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Built);
	// set_as_root is the text "true" and not a JSON boolean. The first widget has no slot, so the
	// result has no slot_class; the fifth, added to a vertical box, has one.
	EXPECT_EQ(JsonText(Results[0]), TEXT(R"({"index":0,"action":"add_widget","name":"RootCanvas","set_as_root":"true","success":true})"));
	EXPECT_EQ(JsonText(Results[4]), TEXT(R"({"index":4,"action":"add_widget","name":"OkButton","slot_class":"VerticalBoxSlot","success":true})"));
	EXPECT_EQ(Built->GetNumberField(TEXT("operations_succeeded")), 4);
	EXPECT_EQ(Built->GetNumberField(TEXT("operations_failed")), 1);
	EXPECT_TRUE(Built->GetBoolField(TEXT("compiled")));
	const TSharedPtr<FJsonObject> Root = Built->GetObjectField(TEXT("tree"))->GetObjectField(TEXT("root"));
	EXPECT_EQ(Root->GetStringField(TEXT("class")), TEXT("CanvasPanel"));
	EXPECT_EQ(FindNode(Root, TEXT("OkButton"))->GetStringField(TEXT("class")), TEXT("Button"));
	EXPECT_TRUE(FindNode(Root, TEXT("Title"))->GetBoolField(TEXT("is_variable")));

	// Checking the title first makes sure that the step about to be undone is the tool's batch and
	// not one left by the set-up.
	FText UndoTitle;
	ASSERT_TRUE(GEditor->Trans->CanUndo(&UndoTitle));
	EXPECT_EQ(UndoTitle.ToString(), TEXT("Edit Widget"));
	// The package is still loaded, so this finds the object the tool edited. The pointer is needed
	// to watch undo and redo work on that object.
	UWidgetBlueprint* Blueprint = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/Tests/WBP_Scratch.WBP_Scratch"));
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Blueprint->WidgetTree->RootWidget, nullptr) << "the whole batch is one step";
	EXPECT_EQ(Blueprint->WidgetTree->FindWidget(FName(TEXT("Title"))), nullptr);
	ASSERT_TRUE(GEditor->RedoTransaction());
	ASSERT_NE(Blueprint->WidgetTree->FindWidget(FName(TEXT("OkButton"))), nullptr);
	EXPECT_EQ(Blueprint->WidgetTree->FindWidget(FName(TEXT("OkButton")))->GetParent()->GetName(), TEXT("Stack"));

	// Nothing in this test saves the package, so whatever is loaded below was written by the edit
	// itself. After this call the old Blueprint pointer is compared but no longer followed.
	UnloadTestPackage(ScratchPath);
	const UWidgetBlueprint* Saved = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/Tests/WBP_Scratch.WBP_Scratch"));
	ASSERT_NE(Saved, nullptr);
	ASSERT_NE(Saved, Blueprint) << "read from the file";
	ASSERT_NE(Saved->WidgetTree->FindWidget(FName(TEXT("Title"))), nullptr);
	EXPECT_TRUE(Saved->WidgetTree->FindWidget(FName(TEXT("Title")))->IsA<UTextBlock>());
	EXPECT_EQ(Saved->WidgetTree->FindWidget(FName(TEXT("Title")))->GetParent(), Saved->WidgetTree->RootWidget);
}

TEST_F(WidgetToolsTest, TreeActionsKeepTheTreeATreeAndCarryNamesIntoTheGraphs)
{
	UWidgetBlueprint* Hud = LoadHud();
	ASSERT_NE(Hud, nullptr);
	// A graph node that reads HealthText, to see whether a rename reaches the event graph. The
	// reference is set before the pins are made because the pins of a getter depend on the
	// variable it names.
	UK2Node_VariableGet* Getter = AddTestNode<UK2Node_VariableGet>(Hud->UbergraphPages[0]);
	Getter->VariableReference.SetSelfMember(TEXT("HealthText"));
	Getter->AllocateDefaultPins();
	// Taken before the rename: the same GUID has to be found under the new name afterwards, since
	// references to the variable are tied to it.
	const FGuid HealthTextGuid = Hud->WidgetVariableNameToGuidMap.FindRef(TEXT("HealthText"));

	// The first move puts PauseButton into StatusColumn. RootCanvas cannot follow, since it
	// contains the column. PauseButton already holds PauseLabel and a button takes one child, so
	// it refuses HealthText and even PauseLabel itself. The rename matches action and widget name
	// in any case. HealthBar cannot be called PauseButton, which is taken, and is then replaced by
	// a button under its old name.
	const TSharedPtr<FJsonObject> Moved = Edit(HudPath, TEXT(R"JSON([
		{"action": "reparent_widget", "name": "PauseButton", "new_parent": "StatusColumn", "index": -7},
		{"action": "reparent_widget", "name": "RootCanvas", "new_parent": "StatusColumn"},
		{"action": "reparent_widget", "name": "StatusColumn", "new_parent": "StatusColumn"},
		{"action": "reparent_widget", "name": "HealthText", "new_parent": "PauseButton"},
		{"action": "reparent_widget", "name": "PauseLabel", "new_parent": "PauseButton"},
		{"action": "reparent_widget", "name": "HealthText", "new_parent": "HealthBar"},
		{"action": "reparent_widget", "name": "Nobody", "new_parent": "HealthBar"},
		{"action": "reparent_widget", "name": "HealthText", "new_parent": "Nowhere"},
		{"action": "RENAME_WIDGET", "name": "healthtext", "new_name": "HeaderText"},
		{"action": "rename_widget", "name": "HealthBar", "new_name": "PauseButton"},
		{"action": "rename_widget", "name": "HealthBar", "new_name": "Bad.Name"},
		{"action": "rename_widget", "name": "HealthBar", "new_name": ""},
		{"action": "replace_widget", "name": "HealthBar", "class": "Button"},
		"not an operation",
		{"action": "explode"}
	])JSON"));
	ExpectResults(*Moved, {
		{nullptr, {}},
		{TEXT("INVALID_REPARENT"), TEXT("a widget cannot be parented to its own descendant")},
		{TEXT("INVALID_REPARENT"), TEXT("a widget cannot be parented to itself")},
		{TEXT("PARENT_FULL"), TEXT("new_parent 'PauseButton' cannot accept more children")},
		{TEXT("PARENT_FULL"), TEXT("new_parent 'PauseButton' cannot accept more children")},
		{TEXT("PARENT_NOT_PANEL"), TEXT("new_parent 'HealthBar' (ProgressBar) is not a panel")},
		{TEXT("WIDGET_NOT_FOUND"), TEXT("widget 'Nobody' not found")},
		{TEXT("PARENT_NOT_FOUND"), TEXT("new_parent 'Nowhere' not found")},
		{nullptr, {}},
		{TEXT("INVALID_NAME"), TEXT("name 'PauseButton' is not valid/unique")},
		{TEXT("INVALID_NAME"), TEXT("name 'Bad.Name' is not valid/unique")},
		{TEXT("INVALID_NAME"), TEXT("'new_name' must be non-empty")},
		{nullptr, {}},
		{TEXT("BAD_OPERATION"), TEXT("operation is not an object")},
		{TEXT("UNKNOWN_ACTION"), TEXT("unknown action 'explode'")},
	});
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Moved);
	EXPECT_EQ(Results[0]->GetStringField(TEXT("slot_class")), TEXT("VerticalBoxSlot"));
	EXPECT_EQ(Results[8]->GetStringField(TEXT("action")), TEXT("RENAME_WIDGET")) << "kept as written";
	EXPECT_EQ(Results[8]->GetStringField(TEXT("new_name")), TEXT("HeaderText"));
	// An entry that is no object has no action to repeat, so the field is left out rather than
	// written empty.
	EXPECT_FALSE(Results[13]->HasField(TEXT("action")));
	EXPECT_TRUE(Moved->GetBoolField(TEXT("compiled"))) << TCHAR_TO_UTF8(*JsonText(Moved->Values.FindRef(TEXT("compile_messages"))));

	const UPanelWidget* Column = Cast<UPanelWidget>(Hud->WidgetTree->FindWidget(FName(TEXT("StatusColumn"))));
	ASSERT_NE(Column, nullptr);
	// The moves leave PauseButton, HeaderText and HealthBar: the first was inserted in front, the
	// second renamed in place, the third replaced in place.
	ASSERT_EQ(Column->GetChildrenCount(), 3);
	EXPECT_EQ(Column->GetChildAt(0)->GetName(), TEXT("PauseButton")) << "a negative index inserts first";
	EXPECT_EQ(Column->GetChildAt(1)->GetName(), TEXT("HeaderText"));
	EXPECT_TRUE(Column->GetChildAt(2)->IsA<UButton>()) << "the replacement takes the old place";
	EXPECT_EQ(Column->GetChildAt(2)->GetName(), TEXT("HealthBar"));
	EXPECT_EQ(Getter->GetVarName(), FName(TEXT("HeaderText"))) << "the getter follows the rename";
	EXPECT_EQ(Hud->WidgetVariableNameToGuidMap.FindRef(TEXT("HeaderText")), HealthTextGuid) << "the variable keeps its GUID";

	// Removing PauseButton takes its child along, so PauseLabel is no longer found one step later.
	// The last operation uses the freed name for a widget of another class, which would fail if
	// the removed button still held the name inside the tree.
	const TSharedPtr<FJsonObject> Removed = Edit(HudPath, TEXT(R"JSON([
		{"action": "remove_widget", "name": "HeaderText"},
		{"action": "remove_widget", "name": "PauseButton"},
		{"action": "set_widget_property", "name": "PauseLabel", "properties": {"Text": "Gone"}},
		{"action": "add_widget", "class": "TextBlock", "name": "PauseButton", "parent": "StatusColumn"}
	])JSON"));
	ExpectResults(*Removed, {{nullptr, {}}, {nullptr, {}}, {TEXT("WIDGET_NOT_FOUND"), TEXT("widget 'PauseLabel' not found")}, {nullptr, {}}});
	const TArray<TSharedPtr<FJsonObject>> RemoveResults = ResultsOf(*Removed);
	// A removal is not refused when graph nodes read the widget. The result lists them instead, as
	// graph name and node name with a colon between, and leaves the field out when there are none,
	// as for PauseButton.
	EXPECT_EQ(JsonText(RemoveResults[0]->Values.FindRef(TEXT("graph_references"))), FString::Printf(TEXT("[\"EventGraph:%s\"]"), *Getter->GetName()));
	EXPECT_FALSE(RemoveResults[1]->HasField(TEXT("graph_references")));
	EXPECT_TRUE(Hud->UbergraphPages[0]->Nodes.Contains(Getter)) << "the reading node stays";
	EXPECT_TRUE(Removed->GetBoolField(TEXT("compiled"))) << "the getter of the gone widget feeds nothing that runs: the compile leaves it out";
	EXPECT_TRUE(Hud->WidgetTree->FindWidget(FName(TEXT("PauseButton")))->IsA<UTextBlock>()) << "a removed widget's name is free in the same batch";
	// The GUID entry goes with the widget. A leftover would give its identity to a later widget of
	// the same name.
	EXPECT_FALSE(Hud->WidgetVariableNameToGuidMap.Contains(TEXT("HeaderText")));
}

TEST_F(WidgetToolsTest, AddRefusesNamesAndClassesThatWouldBreakTheTreeAndLeavesNothingBehind)
{
	UWidgetBlueprint* Inner = MakeWidgetBlueprint(InnerPath);
	UWidgetBlueprint* Self = MakeWidgetBlueprint(ScratchPath);
	// Builds a cycle in the making: Inner holds an instance of Self's generated class. Self is
	// compiled before that class is used, and Inner after the widget is in place, so that its own
	// class knows about it. Putting Inner into Self would then make Self contain itself through
	// Inner.
	FKismetEditorUtilities::CompileBlueprint(Self);
	Inner->WidgetTree->RootWidget = NewObject<UWidget>(Inner->WidgetTree, Self->GeneratedClass.Get(), TEXT("Nested"), RF_Transactional);
	FKismetEditorUtilities::CompileBlueprint(Inner);
	Edit(ScratchPath, TEXT(R"JSON([{"action": "add_widget", "class": "CanvasPanel", "name": "RootCanvas"},
		{"action": "add_widget", "class": "TextBlock", "name": "Title", "parent": "RootCanvas"}])JSON"));
	// The objects directly owned by the tree, counted before and after the refused batch. A widget
	// constructed first and refused afterwards would remain here even though no panel lists it.
	TArray<UObject*> Before;
	GetObjectsWithOuter(Self->WidgetTree, Before, false);

	// Title is a text block and cannot be a parent. An add without a parent is accepted only while
	// the tree has no root; here one exists, so the missing parent is reported as an empty name.
	// The last three cover a blueprint placed in itself directly, through Inner, and through a
	// replacement instead of an add.
	const TSharedPtr<FJsonObject> Refused = Edit(ScratchPath, TEXT(R"JSON([
		{"action": "add_widget", "class": "Button", "name": "Title", "parent": "RootCanvas"},
		{"action": "add_widget", "class": "Button", "name": "a/b", "parent": "RootCanvas"},
		{"action": "add_widget", "class": "Button", "name": "RootCanvas_Slot", "parent": "Title"},
		{"action": "add_widget", "class": "Button"},
		{"action": "add_widget", "class": "Button", "parent": "Title"},
		{"action": "add_widget", "class": "/Game/Tests/WBP_Scratch", "parent": "RootCanvas"},
		{"action": "add_widget", "class": "/Game/Tests/WBP_Inner", "parent": "RootCanvas"},
		{"action": "replace_widget", "name": "Title", "class": "/Game/Tests/WBP_Inner"}
	])JSON"));
	ExpectResults(*Refused, {
		{TEXT("INVALID_NAME"), TEXT("name 'Title' is not valid/unique")},
		{TEXT("INVALID_NAME"), TEXT("name 'a/b' is not valid/unique")},
		{TEXT("PARENT_NOT_PANEL"), TEXT("parent 'Title' (TextBlock) is not a panel and cannot hold children")},
		{TEXT("PARENT_NOT_FOUND"), TEXT("parent '' not found")},
		{TEXT("PARENT_NOT_PANEL"), TEXT("parent 'Title' (TextBlock) is not a panel and cannot hold children")},
		{TEXT("INVALID_WIDGET_CLASS"), TEXT("'/Game/Tests/WBP_Scratch' contains this Widget Blueprint and cannot be placed inside it")},
		{TEXT("INVALID_WIDGET_CLASS"), TEXT("'/Game/Tests/WBP_Inner' contains this Widget Blueprint and cannot be placed inside it")},
		{TEXT("INVALID_WIDGET_CLASS"), TEXT("'/Game/Tests/WBP_Inner' contains this Widget Blueprint and cannot be placed inside it")},
	});
	EXPECT_EQ(Refused->GetNumberField(TEXT("operations_succeeded")), 0);
	// Even a batch that changed nothing goes through the compile.
	EXPECT_TRUE(Refused->GetBoolField(TEXT("compiled")));
	TArray<UObject*> After;
	GetObjectsWithOuter(Self->WidgetTree, After, false);
	EXPECT_EQ(After.Num(), Before.Num()) << "no widget was made";

	// An empty name and the name None both count as no name, so the tool makes one from the class.
	// Indices beyond either end are brought into range, but a number that is no int32, such as
	// 1e20 or 0.5, is refused.
	const TSharedPtr<FJsonObject> Named = Edit(ScratchPath, TEXT(R"JSON([
		{"action": "add_widget", "class": "Button", "name": "", "parent": "RootCanvas", "index": 99},
		{"action": "add_widget", "class": "Button", "name": "None", "parent": "RootCanvas", "index": -5},
		{"action": "add_widget", "class": "Button", "parent": "RootCanvas", "index": 1e20},
		{"action": "add_widget", "class": "Button", "parent": "RootCanvas", "index": 0.5}
	])JSON"));
	const TArray<TSharedPtr<FJsonObject>> Results = ResultsOf(*Named);
	ASSERT_EQ(Results.Num(), 4);
	for (int32 Index = 2; Index < 4; ++Index)
	{
		EXPECT_EQ(Results[Index]->GetStringField(TEXT("message")), TEXT("'index' must be a whole number from -2147483648 to 2147483647")) << "refused, not cut to fit";
	}
	const UPanelWidget* Canvas = Cast<UPanelWidget>(Self->WidgetTree->RootWidget);
	// Title was there and two of the four adds succeeded. The order is the widget with index -5,
	// then Title, then the one with index 99.
	ASSERT_EQ(Canvas->GetChildrenCount(), 3);
	EXPECT_EQ(Canvas->GetChildAt(2)->GetName(), Results[0]->GetStringField(TEXT("name"))) << "an index past the end appends";
	EXPECT_EQ(Canvas->GetChildAt(0)->GetName(), Results[1]->GetStringField(TEXT("name"))) << "a negative index inserts first";
	EXPECT_TRUE(Results[0]->GetStringField(TEXT("name")).StartsWith(TEXT("Button")));

	// A widget name may be as long as a member name, and no longer.
	const FString Longest = FString::ChrN(FKismetNameValidator::GetMaximumNameLength(), TEXT('W'));
	// A second letter is needed because the first add takes the name made of W. Renaming Title to
	// that one would fail for being taken and say nothing about the length.
	const FString OtherLongest = FString::ChrN(FKismetNameValidator::GetMaximumNameLength(), TEXT('T'));
	const FString TooLong = Longest + TEXT("W");
	// The name that is one character too long is tried with both add and rename, as both make
	// names.
	const TSharedPtr<FJsonObject> Lengths = Edit(ScratchPath, FString::Printf(TEXT(R"JSON([
		{"action": "add_widget", "class": "Button", "name": "%s", "parent": "RootCanvas"},
		{"action": "add_widget", "class": "Button", "name": "%s", "parent": "RootCanvas"},
		{"action": "rename_widget", "name": "Title", "new_name": "%s"},
		{"action": "rename_widget", "name": "Title", "new_name": "%s"}
	])JSON"), *Longest, *TooLong, *TooLong, *OtherLongest));
	ExpectResults(*Lengths, {
		{nullptr, {}},
		{TEXT("INVALID_NAME"), FString::Printf(TEXT("name '%s' is not valid/unique"), *TooLong)},
		{TEXT("INVALID_NAME"), FString::Printf(TEXT("name '%s' is not valid/unique"), *TooLong)},
		{nullptr, {}},
	});
	EXPECT_NE(Self->WidgetTree->FindWidget(FName(*Longest)), nullptr);
	EXPECT_NE(Self->WidgetTree->FindWidget(FName(*OtherLongest)), nullptr) << "Title took the longest name";
	EXPECT_EQ(Self->WidgetTree->FindWidget(FName(*TooLong)), nullptr);
}

// Runs set_slot_property against a slot of each layout class. The cases work one after another on
// the same blueprint, and the block of checks at the end reads the state they leave together.
TEST_F(WidgetToolsTest, SlotKeysFollowTheSlotClassAndAnOperationWithARefusedKeyChangesNoKey)
{
	UWidgetBlueprint* Blueprint = MakeWidgetBlueprint(ScratchPath);
	UWidgetTree* Tree = Blueprint->WidgetTree;
	UCanvasPanel* Canvas = AddTo<UCanvasPanel>(Tree, nullptr, TEXT("RootCanvas"));
	Tree->RootWidget = Canvas;
	UTextBlock* OnCanvas = AddTo<UTextBlock>(Tree, Canvas, TEXT("OnCanvas"));
	const TPair<const TCHAR*, UClass*> Panels[] = {{TEXT("H"), UHorizontalBox::StaticClass()}, {TEXT("V"), UVerticalBox::StaticClass()},
		{TEXT("G"), UGridPanel::StaticClass()}, {TEXT("O"), UOverlay::StaticClass()}, {TEXT("B"), UBorder::StaticClass()}, {TEXT("S"), UScrollBox::StaticClass()}};
	// Each key names a panel and the text inside it: H gives HPanel holding InH, G gives GPanel
	// holding InG. The cases refer to the texts, whose slots belong to the panel around them.
	for (const TPair<const TCHAR*, UClass*>& Panel : Panels)
	{
		UPanelWidget* Holder = Tree->ConstructWidget<UPanelWidget>(Panel.Value, FName(FString(Panel.Key) + TEXT("Panel")));
		Canvas->AddChild(Holder);
		AddTo<UTextBlock>(Tree, Holder, *(FString(TEXT("In")) + Panel.Key));
	}
	// A refusal ends with the keys the slot class does accept, so the caller can correct the
	// request without another lookup.
	const FString CanvasKeys = TEXT(". Valid properties for CanvasPanelSlot: position, size, anchors, alignment, auto_size, z_order");
	const FString BoxKeys = TEXT(". Valid properties for HorizontalBoxSlot: padding, size_rule, fill, h_align, v_align");
	UHorizontalBoxSlot* HorizontalSlot = Cast<UHorizontalBoxSlot>(Tree->FindWidget(FName(TEXT("InH")))->Slot);
	// Starts with the Fill rule so that the later change to the automatic rule can be seen. A slot
	// that was automatic from the start would pass without any change.
	HorizontalSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	const UOverlaySlot* OverlaySlot = Cast<UOverlaySlot>(Tree->FindWidget(FName(TEXT("InO")))->Slot);
	// The alignments of the overlay and border slots are noted here because the operations that
	// mention them are refused and must leave them as they were.
	const EVerticalAlignment OverlayAlignmentBefore = OverlaySlot->GetVerticalAlignment();
	const UBorderSlot* BorderSlot = Cast<UBorderSlot>(Tree->FindWidget(FName(TEXT("InB")))->Slot);
	const EHorizontalAlignment BorderAlignmentBefore = BorderSlot->GetHorizontalAlignment();

	struct FCase
	{
		const TCHAR* Reason;
		const TCHAR* Widget;
		const TCHAR* Properties;
		const TCHAR* Code;
		FString Message;
	};
	// Keys are matched in any case, and a message repeats the key as it was sent. Order matters in
	// places: InV first gets the Fill rule, and the next case sends the fill value alone, which
	// must not reset that rule. For InG, row is set to 2 first and 2.9 is refused later, so row
	// stays 2. An empty properties object succeeds on a widget with a slot, yet the root is
	// refused, as it has none.
	const FCase Cases[] = {
		{TEXT("every canvas key; extra numbers ignored"), TEXT("OnCanvas"),
			TEXT(R"({"Position": [120, 60, 9], "size": [240, 40], "anchors": [0, 0, 1, 1, 5], "alignment": [0.5, 0.25], "auto_size": true, "z_order": 7})"), nullptr, {}},
		{TEXT("a z_order past int32 is refused, not saturated"), TEXT("OnCanvas"), TEXT(R"({"z_order": 3e10})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: z_order ('z_order' must be a whole number from -2147483648 to 2147483647)") + CanvasKeys},
		{TEXT("too short"), TEXT("OnCanvas"), TEXT(R"({"position": [1]})"), TEXT("INVALID_SLOT_PROPERTY"), TEXT("failed: position ('position' must be [x,y])") + CanvasKeys},
		{TEXT("good keys beside refused ones are not applied"), TEXT("OnCanvas"), TEXT(R"({"size": [50, 60], "Bogus": 1, "anchors": {}})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: Bogus (unknown slot property 'Bogus'); anchors ('anchors' must be [minX,minY,maxX,maxY])") + CanvasKeys},
		{TEXT("fill rule in any case"), TEXT("InV"), TEXT(R"({"size_rule": "FILL", "padding": [1, 2, 3, 4], "h_align": "cEnTeR", "v_align": "bottom"})"), nullptr, {}},
		{TEXT("fill keeps the rule"), TEXT("InV"), TEXT(R"({"fill": 2})"), nullptr, {}},
		{TEXT("bad alignments"), TEXT("InH"), TEXT(R"({"h_align": "middle", "v_align": 3, "size_rule": "whatever"})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: h_align ('h_align' must be Left|Center|Right|Fill); v_align ('v_align' must be Top|Center|Bottom|Fill)") + BoxKeys},
		{TEXT("any text but fill is the automatic rule"), TEXT("InH"), TEXT(R"({"size_rule": "whatever"})"), nullptr, {}},
		{TEXT("grid numbers"), TEXT("InG"), TEXT(R"({"row": 2, "column": -3, "row_span": 4, "column_span": 1})"), nullptr, {}},
		{TEXT("grid numbers are neither cut nor saturated"), TEXT("InG"), TEXT(R"({"row": 2.9, "row_span": 1e12})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: row ('row' must be a whole number from -2147483648 to 2147483647); row_span ('row_span' must be a whole number from -2147483648 to 2147483647)")
				TEXT(". Valid properties for GridSlot: row, column, row_span, column_span")},
		{TEXT("overlay padding shape"), TEXT("InO"), TEXT(R"({"padding": "wide", "v_align": "Top"})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: padding ('padding' must be [l,t,r,b]). Valid properties for OverlaySlot: padding, h_align, v_align")},
		{TEXT("border slot"), TEXT("InB"), TEXT(R"({"h_align": "Right", "size_rule": "Fill"})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: size_rule (unknown slot property 'size_rule'). Valid properties for BorderSlot: padding, h_align, v_align")},
		{TEXT("a slot outside the six"), TEXT("InS"), TEXT(R"({"padding": [1, 1, 1, 1], "row": 1})"), TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: padding (slot type 'ScrollBoxSlot' has no settable layout properties); row (slot type 'ScrollBoxSlot' has no settable layout properties). ")
			TEXT("Valid properties for ScrollBoxSlot: (this slot type exposes no editable layout properties)")},
		{TEXT("nothing to set"), TEXT("OnCanvas"), TEXT("{}"), nullptr, {}},
		{TEXT("the root"), TEXT("RootCanvas"), TEXT("{}"), TEXT("NO_SLOT"), TEXT("widget 'RootCanvas' has no slot (not parented)")},
		{TEXT("properties of the wrong type"), TEXT("OnCanvas"), TEXT("[1]"), TEXT("MISSING_FIELD"), TEXT("'properties' object is required")},
		{TEXT("no such widget"), TEXT("Ghost"), TEXT("{}"), TEXT("WIDGET_NOT_FOUND"), TEXT("widget 'Ghost' not found")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Each case is a batch of its own, so a refusal cannot affect the next one except through
		// the tree.
		const TSharedPtr<FJsonObject> Reply = Edit(ScratchPath,
			FString::Printf(TEXT("[{\"action\": \"set_slot_property\", \"name\": \"%s\", \"properties\": %s}]"), Case.Widget, Case.Properties));
		ExpectResults(*Reply, {{Case.Code, Case.Message}});
	}

	// OnCanvas was sent a good operation first and refused ones later. The size is still 240 by 40
	// because the later 50 by 60 came together with an unknown key, and the z-order is still 7
	// because 3e10 is more than 2147483647.
	const UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(OnCanvas->Slot);
	EXPECT_EQ(CanvasSlot->GetPosition(), FVector2D(120, 60));
	EXPECT_EQ(CanvasSlot->GetSize(), FVector2D(240, 40)) << "not the size of the operation that also held refused keys";
	EXPECT_EQ(CanvasSlot->GetAnchors(), FAnchors(0, 0, 1, 1));
	EXPECT_EQ(CanvasSlot->GetAlignment(), FVector2D(0.5, 0.25));
	EXPECT_TRUE(CanvasSlot->GetAutoSize());
	EXPECT_EQ(CanvasSlot->GetZOrder(), 7);
	const UVerticalBoxSlot* VerticalSlot = Cast<UVerticalBoxSlot>(Tree->FindWidget(FName(TEXT("InV")))->Slot);
	// The result of two operations: the rule, padding and alignments come from the first, the
	// value 2 from the second.
	EXPECT_EQ(VerticalSlot->GetSize().SizeRule.GetValue(), ESlateSizeRule::Fill);
	EXPECT_EQ(VerticalSlot->GetSize().Value, 2.f);
	EXPECT_EQ(VerticalSlot->GetPadding(), FMargin(1, 2, 3, 4));
	EXPECT_EQ(VerticalSlot->GetHorizontalAlignment(), HAlign_Center);
	EXPECT_EQ(VerticalSlot->GetVerticalAlignment(), VAlign_Bottom);
	EXPECT_EQ(HorizontalSlot->GetSize().SizeRule.GetValue(), ESlateSizeRule::Automatic) << "any text but fill is automatic";
	const UGridSlot* GridSlot = Cast<UGridSlot>(Tree->FindWidget(FName(TEXT("InG")))->Slot);
	EXPECT_EQ(GridSlot->GetRow(), 2);
	EXPECT_EQ(GridSlot->GetColumn(), -3);
	EXPECT_EQ(GridSlot->GetRowSpan(), 4);
	EXPECT_EQ(GridSlot->GetColumnSpan(), 1);
	EXPECT_EQ(OverlaySlot->GetVerticalAlignment(), OverlayAlignmentBefore);
	EXPECT_EQ(BorderSlot->GetHorizontalAlignment(), BorderAlignmentBefore);
	ASSERT_NE(BorderAlignmentBefore, HAlign_Right) << "the refused operation's alignment would show";
}

// Within one operation the keys are applied together or not at all, while the operations of a
// batch stand on their own: the refused ones do not take back what the first one set.
TEST_F(WidgetToolsTest, WidgetPropertiesAreSetThroughTheirTextImportAndAnOperationWithARefusedKeySetsNoKey)
{
	UWidgetBlueprint* Hud = LoadHud();
	ASSERT_NE(Hud, nullptr);
	UTextBlock* Text = Cast<UTextBlock>(Hud->WidgetTree->FindWidget(FName(TEXT("HealthText"))));
	ASSERT_NE(Text, nullptr);
	// Both properties must start at the values checked at the end. Otherwise a key that was
	// wrongly applied beside a refused one would go unnoticed.
	ASSERT_FALSE(Text->AutoWrapText);
	ASSERT_EQ(Text->MinDesiredWidth, 0.f);
	// The first operation mixes the kinds of value: a text, a number, a boolean and an enum name,
	// with the text key in lower case. The fourth pairs unreadable values with a good
	// MinDesiredWidth of 12, which must not be applied either, so the message counts 0 valid ones.
	const TSharedPtr<FJsonObject> Reply = Edit(HudPath, TEXT(R"JSON([
		{"action": "set_widget_property", "name": "HealthText", "properties": {"text": "Hello World", "RenderOpacity": 0.25, "bIsEnabled": false, "Visibility": "Collapsed"}},
		{"action": "set_widget_property", "name": "HealthText", "properties": {"AutoWrapText": true, "Nope": 1}},
		{"action": "set_widget_property", "name": "HealthText", "properties": {"Nope": 1, "Nada": [2]}},
		{"action": "set_widget_property", "name": "HealthText", "properties": {"RenderOpacity": "lots", "Visibility": "Sideways", "MinDesiredWidth": 12}},
		{"action": "set_widget_property", "name": "HealthText", "properties": "Text"}
	])JSON"));
	ExpectResults(*Reply, {
		{nullptr, {}},
		{TEXT("UNKNOWN_PROPERTY"), TEXT("unknown property on TextBlock: Nope (applied 0 valid)")},
		{TEXT("UNKNOWN_PROPERTY"), TEXT("unknown properties on TextBlock: Nope, Nada (applied 0 valid)")},
		{TEXT("INVALID_PROPERTY_VALUE"), TEXT("unreadable values on TextBlock: RenderOpacity, Visibility (applied 0 valid)")},
		{TEXT("MISSING_FIELD"), TEXT("'properties' object is required")},
	});
	EXPECT_EQ(Text->GetText().ToString(), TEXT("Hello World"));
	// 0.25 comes from the first operation. The fourth sent text that is no number, which must not
	// turn into 0.
	EXPECT_EQ(Text->GetRenderOpacity(), 0.25f) << "an unreadable value leaves the property as it was";
	EXPECT_FALSE(Text->bIsEnabled);
	EXPECT_EQ(Text->Visibility, ESlateVisibility::Collapsed);
	EXPECT_FALSE(Text->AutoWrapText) << "set beside an unknown key";
	EXPECT_EQ(Text->MinDesiredWidth, 0.f) << "set beside unreadable values";
	// The tree in the reply is taken after the operations ran, so a caller can use it without
	// asking for the widget again.
	EXPECT_EQ(FindNode(Reply->GetObjectField(TEXT("tree"))->GetObjectField(TEXT("root")), TEXT("HealthText"))->GetStringField(TEXT("text")), TEXT("Hello World"));

	// The checks are repeated on the asset read from disk, including the two untouched properties:
	// a value held back in memory must not appear in the file.
	UnloadTestPackage(HudPath);
	const UWidgetBlueprint* Saved = LoadHud();
	ASSERT_NE(Saved, Hud) << "read from the file";
	const UTextBlock* SavedText = Cast<UTextBlock>(Saved->WidgetTree->FindWidget(FName(TEXT("HealthText"))));
	ASSERT_NE(SavedText, nullptr);
	EXPECT_EQ(SavedText->GetText().ToString(), TEXT("Hello World"));
	EXPECT_EQ(SavedText->GetRenderOpacity(), 0.25f);
	EXPECT_FALSE(SavedText->AutoWrapText);
	EXPECT_EQ(SavedText->MinDesiredWidth, 0.f);
}

TEST_F(WidgetToolsTest, AScrollBoxsSettingIsSetByTheEditorsNameAndSaved)
{
	UWidgetBlueprint* Blueprint = MakeWidgetBlueprint(ScratchPath);
	Blueprint->WidgetTree->RootWidget = AddTo<UScrollBox>(Blueprint->WidgetTree, nullptr, TEXT("List"));
	// List is the root and has no slot, which does not matter here: a widget's own properties can
	// be set without one, unlike slot properties.
	const TSharedPtr<FJsonObject> Reply =
		Edit(ScratchPath, TEXT(R"JSON([{"action": "set_widget_property", "name": "List", "properties": {"AlwaysShowScrollbar": true}}])JSON"));
	ExpectResults(*Reply, {{nullptr, {}}});

	UnloadTestPackage(ScratchPath);
	const UWidgetBlueprint* Saved = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/Tests/WBP_Scratch.WBP_Scratch"));
	ASSERT_NE(Saved, nullptr);
	const UScrollBox* List = Cast<UScrollBox>(Saved->WidgetTree->FindWidget(FName(TEXT("List"))));
	ASSERT_NE(List, nullptr);
	EXPECT_TRUE(List->AlwaysShowScrollbar);
}

TEST_F(WidgetToolsTest, ABatchWhereEverythingFailsIsStillCompiledAndSaved)
{
	// The HUD has to be in memory before its file is deleted, because the edit below could not
	// load it any more.
	ASSERT_NE(LoadHud(), nullptr);
	const FString File = Project.PackageFile(HudPath);
	// With the file gone, its presence after the batch can only come from a new save. Both
	// operations fail, one for an unknown widget and one for being a number, so nothing but the
	// batch itself leads to that save.
	ASSERT_TRUE(IFileManager::Get().Delete(*File));
	const TSharedPtr<FJsonObject> Reply = Edit(HudPath, TEXT(R"JSON([{"action": "remove_widget", "name": "Nobody"}, 7])JSON"));
	EXPECT_EQ(Reply->GetNumberField(TEXT("operations_succeeded")), 0);
	EXPECT_EQ(Reply->GetNumberField(TEXT("operations_failed")), 2);
	EXPECT_TRUE(Reply->GetBoolField(TEXT("compiled")));
	EXPECT_TRUE(IFileManager::Get().FileExists(*File)) << "saved again";
}

TEST_F(WidgetToolsTest, TheReplySaysWhetherTheWidgetEditorWasOpenWhenTheBatchArrived)
{
	UWidgetBlueprint* Hud = LoadHud();
	ASSERT_NE(Hud, nullptr);
	UAssetEditorSubsystem* AssetEditors = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	ASSERT_NE(AssetEditors, nullptr);
	ASSERT_TRUE(AssetEditors->OpenEditorForAsset(Hud)) << "the Widget Blueprint editor opens through the subsystem";

	const TSharedPtr<FJsonObject> WhileOpen = Edit(HudPath, TEXT(R"JSON([{"action": "rename_widget", "name": "HealthText", "new_name": "LifeText"}])JSON"));
	// Read before the editors are closed and checked afterwards, since closing them would hide
	// whether the tool had closed the editor by itself.
	const bool bStillOpen = AssetEditors->FindEditorForAsset(Hud, false) != nullptr;
	AssetEditors->CloseAllEditorsForAsset(Hud);
	EXPECT_TRUE(WhileOpen->GetBoolField(TEXT("editor_open")));
	EXPECT_EQ(WhileOpen->GetNumberField(TEXT("operations_succeeded")), 1) << "an open editor does not stop the batch";
	EXPECT_TRUE(bStillOpen) << "the tool leaves the editor open";

	// Makes sure that the editor is really closed, so that editor_open being false in the next
	// reply says something. The second batch also renames the widget back.
	EXPECT_EQ(AssetEditors->FindEditorForAsset(Hud, false), nullptr);
	const TSharedPtr<FJsonObject> AfterClose = Edit(HudPath, TEXT(R"JSON([{"action": "rename_widget", "name": "LifeText", "new_name": "HealthText"}])JSON"));
	EXPECT_FALSE(AfterClose->GetBoolField(TEXT("editor_open")));
	EXPECT_EQ(AfterClose->GetNumberField(TEXT("operations_succeeded")), 1);
}

TEST_F(WidgetToolsTest, TheAgentPathSeesAFailedOperationAsAToolError)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	// Runs a handler on a thread of its own while the test's thread keeps the game thread's work
	// going. If the test simply joined the worker, a handler waiting for work on the game thread
	// would never finish. The join comes before the return, so the locals captured by reference
	// outlive the worker, and bDone is set after Reply has been written.
	auto RunOnWorker = [&Module](FOrlixAIModule::FToolHandler Handler, const TCHAR* Json) {
		TSharedPtr<FJsonObject> Args;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Json)), Args));
		FString Reply;
		std::atomic<bool> bDone = false;
		std::thread Worker([&] {
			Reply = Module.ExecuteHandlerDirect(Handler, Args);
			bDone = true;
		});
		EXPECT_TRUE(PumpGameThreadUntil([&bDone] { return bDone.load(); }));
		Worker.join();
		return Reply;
	};
	const FString Tree = RunOnWorker(&FOrlixAIModule::HandleDescribeWidget, TEXT(R"({"widget": "WBP_HUD"})"));
	EXPECT_FALSE(Tree.StartsWith(TEXT("<tool_use_error>"))) << TCHAR_TO_UTF8(*Tree);
	EXPECT_TRUE(Tree.Contains(TEXT("\"HealthText\""))) << TCHAR_TO_UTF8(*Tree);
	// One operation succeeds and one fails. The HTTP route reports such a batch as a successful
	// request with a failed entry, but on this path the reply as a whole starts with the error
	// tag, even though HealthBar has been renamed.
	const FString Edited = RunOnWorker(&FOrlixAIModule::HandleEditWidget,
		TEXT(R"({"widget": "WBP_HUD", "operations": [{"action": "rename_widget", "name": "HealthBar", "new_name": "HealthMeter"}, {"action": "remove_widget", "name": "Nobody"}]})"));
	EXPECT_TRUE(Edited.StartsWith(TEXT("<tool_use_error>"))) << TCHAR_TO_UTF8(*Edited);
	EXPECT_NE(LoadHud()->WidgetTree->FindWidget(FName(TEXT("HealthMeter"))), nullptr) << "the operation before the failure stays";
}

TEST_F(WidgetToolsTest, TheTreeLinksAreNoWidgetPropertiesSoNoBatchPutsAWidgetInTwoPanelsOrEmptiesAPanel)
{
	ASSERT_NE(LoadHud(), nullptr);
	// Clearing Slot would make HealthText look free, and the move after it would put the text into
	// a second panel; emptying Slots would drop a panel's children. Both links are refused by
	// name. The last operation has a good key, a link and an unknown key: a progress bar has no
	// Slots, and the unknown key is the one reported, with nothing applied.
	const TSharedPtr<FJsonObject> Reply = Edit(HudPath, TEXT(R"JSON([
		{"action": "set_widget_property", "name": "HealthText", "properties": {"Slot": "None"}},
		{"action": "reparent_widget", "name": "HealthText", "new_parent": "RootCanvas"},
		{"action": "reparent_widget", "name": "RootCanvas", "new_parent": "StatusColumn"},
		{"action": "set_widget_property", "name": "StatusColumn", "properties": {"Slots": "()"}},
		{"action": "set_widget_property", "name": "HealthBar", "properties": {"Percent": 0.5, "slot": "None", "SLOTS": "()"}}
	])JSON"));
	ExpectResults(*Reply, {
		{TEXT("PROPERTY_NOT_EDITABLE"), TEXT("property not editable in the designer on TextBlock: Slot (applied 0 valid)")},
		{nullptr, {}},
		{TEXT("INVALID_REPARENT"), TEXT("a widget cannot be parented to its own descendant")},
		{TEXT("PROPERTY_NOT_EDITABLE"), TEXT("property not editable in the designer on VerticalBox: Slots (applied 0 valid)")},
		{TEXT("UNKNOWN_PROPERTY"), TEXT("unknown property on ProgressBar: SLOTS (applied 0 valid)")},
	});
	const UWidgetBlueprint* Hud = LoadHud();
	EXPECT_EQ(Hud->WidgetTree->FindWidget(FName(TEXT("HealthText")))->GetParent()->GetName(), TEXT("RootCanvas"));
	// StatusColumn held HealthText and HealthBar, and the text was moved to RootCanvas.
	EXPECT_EQ(Cast<UPanelWidget>(Hud->WidgetTree->FindWidget(FName(TEXT("StatusColumn"))))->GetChildrenCount(), 1) << "only the moved text left it";

	UnloadTestPackage(HudPath);
	const UWidgetBlueprint* Saved = LoadHud();
	ASSERT_NE(Saved, Hud) << "read from the file";
	// The reloaded tree is checked as a whole, which also covers links that the single checks
	// below do not look at.
	EXPECT_EQ(WidgetTreeCheck::FindProblems(*Saved->WidgetTree), TArray<FString>());
	const UPanelWidget* Canvas = Cast<UPanelWidget>(Saved->WidgetTree->RootWidget);
	ASSERT_NE(Canvas, nullptr);
	EXPECT_EQ(Saved->WidgetTree->FindWidget(FName(TEXT("HealthText")))->GetParent(), Canvas) << "in one panel only";
	const UPanelWidget* Column = Cast<UPanelWidget>(Saved->WidgetTree->FindWidget(FName(TEXT("StatusColumn"))));
	ASSERT_EQ(Column->GetChildrenCount(), 1);
	EXPECT_EQ(Column->GetChildAt(0)->GetName(), TEXT("HealthBar"));
	EXPECT_EQ(Cast<UPanelWidget>(Saved->WidgetTree->FindWidget(FName(TEXT("PauseButton"))))->GetChildrenCount(), 1) << "every child kept";
}

TEST_F(WidgetToolsTest, TheTreeCheckNamesEveryWayATreeStopsBeingATree)
{
	struct FCase
	{
		const TCHAR* Reason;
		// Damages a sound tree of RootCanvas, Stack and Title in one particular way. Problems then
		// lists the full report for it, in order.
		TFunction<void(UCanvasPanel& Root, UVerticalBox& Stack, UTextBlock& Title)> Break;
		TArray<FString> Problems;
	};
	// The panel's slot list, which only the panel itself and reflection may change: reached through its property.
	auto SlotsOf = [](UPanelWidget& Panel) -> TArray<TObjectPtr<UPanelSlot>>& {
		const FArrayProperty* Property = CastField<FArrayProperty>(Panel.GetClass()->FindPropertyByName(TEXT("Slots")));
		// Stops the test if the engine no longer calls the property Slots, instead of following a
		// null pointer. The lambda returns a reference into the panel, so callers change the real
		// list.
		check(Property);
		return *Property->ContainerPtrToValuePtr<TArray<TObjectPtr<UPanelSlot>>>(&Panel);
	};
	// A slot of Panel holding Content, as a panel makes one, without telling Content.
	auto ListWithoutLink = [SlotsOf](UPanelWidget& Panel, UWidget& Content) {
		UPanelSlot* PanelSlot = NewObject<UPanelSlot>(&Panel);
		PanelSlot->Parent = &Panel;
		PanelSlot->Content = &Content;
		SlotsOf(Panel).Add(PanelSlot);
		return PanelSlot;
	};
	// A panel takes a child out of its old parent by way of the child's Slot. With Slot cleared,
	// AddChild leaves the entry in Stack, so Title ends up listed by two panels and names the
	// second. Emptying the list gives the opposite: Title names a parent that does not list it.
	// Adding the same slot once more counts as being held twice, even by one panel.
	const FCase Cases[] = {
		{TEXT("a sound tree"), [](UCanvasPanel&, UVerticalBox&, UTextBlock&) {}, {}},
		{TEXT("a widget whose slot link was cleared and which was then added to a second panel"),
			[](UCanvasPanel& Root, UVerticalBox&, UTextBlock& Title) {
				Title.Slot = nullptr;
				Root.AddChild(&Title);
			},
			{TEXT("'Title' is listed by 'Stack' but names 'RootCanvas' as its parent")}},
		{TEXT("the root moved into its own child"),
			[ListWithoutLink](UCanvasPanel& Root, UVerticalBox& Stack, UTextBlock&) { Root.Slot = ListWithoutLink(Stack, Root); },
			{TEXT("'RootCanvas' contains itself (through 'Stack')")}},
		{TEXT("a child its parent no longer lists"), [SlotsOf](UCanvasPanel&, UVerticalBox& Stack, UTextBlock&) { SlotsOf(Stack).Empty(); },
			{TEXT("'Title' names 'Stack' as its parent but cannot be reached from it")}},
		{TEXT("a child listed twice by one panel"), [SlotsOf](UCanvasPanel&, UVerticalBox& Stack, UTextBlock&) { SlotsOf(Stack).Add(Stack.GetSlots()[0]); },
			{TEXT("'Title' is held twice: by 'Stack' and by 'Stack'")}},
		{TEXT("an empty slot"), [SlotsOf](UCanvasPanel&, UVerticalBox& Stack, UTextBlock&) { SlotsOf(Stack).Add(nullptr); }, {TEXT("'Stack' holds an empty slot")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		UWidgetTree* Tree = NewObject<UWidgetTree>(GetTransientPackage());
		UCanvasPanel* Root = AddTo<UCanvasPanel>(Tree, nullptr, TEXT("RootCanvas"));
		Tree->RootWidget = Root;
		UVerticalBox* Stack = AddTo<UVerticalBox>(Tree, Root, TEXT("Stack"));
		UTextBlock* Title = AddTo<UTextBlock>(Tree, Stack, TEXT("Title"));
		// A widget outside the root's tree is present in each case, including the sound one, so it
		// must not be reported as a problem.
		AddTo<UTextBlock>(Tree, nullptr, TEXT("Orphan"));
		Case.Break(*Root, *Stack, *Title);
		// Joined to one text, the comparison covers the number, order and wording of the problems,
		// and a mismatch prints them in full.
		EXPECT_EQ(FString::Join(WidgetTreeCheck::FindProblems(*Tree), TEXT("\n")), FString::Join(Case.Problems, TEXT("\n")));
	}
}

TEST_F(WidgetToolsTest, ABrokenTreeIsNeitherEditedNorSavedAgain)
{
	UWidgetBlueprint* Hud = LoadHud();
	ASSERT_NE(Hud, nullptr);
	// As an earlier version could leave it: the text still listed by its column, its own link cleared.
	Hud->WidgetTree->FindWidget(FName(TEXT("HealthText")))->Slot = nullptr;
	const FString File = Project.PackageFile(HudPath);
	// The file is deleted after the load so that a save would bring it back. In an ordinary batch
	// it does come back, even if each operation fails; here it must not.
	ASSERT_TRUE(IFileManager::Get().Delete(*File));

	// Uses Call because the whole request is refused, not a single operation. The rename concerns
	// HealthBar, which is in order itself: damage anywhere in the tree is enough to stop the batch
	// before its first step.
	const TSharedPtr<FJsonObject> Envelope =
		Call("edit_widget", FString::Printf(TEXT(R"({"widget": "%s", "operations": [{"action": "rename_widget", "name": "HealthBar", "new_name": "LifeBar"}]})"), HudPath));
	EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
	const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
	EXPECT_EQ(Error->GetStringField(TEXT("error_code")), TEXT("WIDGET_TREE_BROKEN"));
	EXPECT_EQ(Error->GetStringField(TEXT("message")),
		TEXT("the widget tree of '/Game/UI/WBP_HUD' is not a tree: 'HealthText' is listed by 'StatusColumn' but names '(none)' as its parent; nothing was changed"));
	EXPECT_NE(Hud->WidgetTree->FindWidget(FName(TEXT("HealthBar"))), nullptr) << "no operation ran";
	EXPECT_FALSE(IFileManager::Get().FileExists(*File)) << "not saved";
}

// A replacement is judged by how many children the new class can hold. Nothing is dropped to make
// them fit: the operation is refused and the panel stays as it was.
TEST_F(WidgetToolsTest, AReplacementTakesThePanelsChildrenOrIsRefused)
{
	UWidgetBlueprint* Blueprint = MakeWidgetBlueprint(ScratchPath);
	UWidgetTree* Tree = Blueprint->WidgetTree;
	UCanvasPanel* Root = AddTo<UCanvasPanel>(Tree, nullptr, TEXT("RootCanvas"));
	Tree->RootWidget = Root;
	UVerticalBox* Stack = AddTo<UVerticalBox>(Tree, Root, TEXT("Stack"));
	AddTo<UTextBlock>(Tree, Stack, TEXT("First"));
	AddTo<UTextBlock>(Tree, Stack, TEXT("Second"));
	UBorder* Frame = AddTo<UBorder>(Tree, Root, TEXT("Frame"));
	AddTo<UTextBlock>(Tree, Frame, TEXT("Framed"));
	AddTo<UVerticalBox>(Tree, Root, TEXT("EmptyStack"));

	const FString Keep = TEXT("; move or remove them first, or replace it with a panel that can");
	// Stack has two children: a text block holds none and a border one, so both are refused, while
	// a horizontal box takes them. Frame has one child, too many for an image but right for a
	// button. The refused attempts on Stack and Frame come before the accepted ones, which find
	// the original children still in place.
	const TSharedPtr<FJsonObject> Reply = Edit(ScratchPath, TEXT(R"JSON([
		{"action": "replace_widget", "name": "Stack", "class": "TextBlock"},
		{"action": "replace_widget", "name": "Stack", "class": "Border"},
		{"action": "replace_widget", "name": "Frame", "class": "Image"},
		{"action": "replace_widget", "name": "EmptyStack", "class": "TextBlock"},
		{"action": "replace_widget", "name": "Stack", "class": "HorizontalBox"},
		{"action": "replace_widget", "name": "Frame", "class": "Button"}
	])JSON"));
	ExpectResults(*Reply, {
		{TEXT("INVALID_WIDGET_CLASS"), TEXT("'TextBlock' (TextBlock) cannot hold the 2 children of 'Stack'") + Keep},
		{TEXT("INVALID_WIDGET_CLASS"), TEXT("'Border' (Border) cannot hold the 2 children of 'Stack'") + Keep},
		{TEXT("INVALID_WIDGET_CLASS"), TEXT("'Image' (Image) cannot hold the 1 child of 'Frame'") + Keep},
		{nullptr, {}},
		{nullptr, {}},
		{nullptr, {}},
	});

	UnloadTestPackage(ScratchPath);
	const UWidgetBlueprint* Saved = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/Tests/WBP_Scratch.WBP_Scratch"));
	ASSERT_NE(Saved, nullptr);
	ASSERT_NE(Saved, Blueprint) << "read from the file";
	EXPECT_EQ(WidgetTreeCheck::FindProblems(*Saved->WidgetTree), TArray<FString>());
	// The widget kept the name Stack and changed its class; the cast fails if the old vertical box
	// was saved.
	const UPanelWidget* Row = Cast<UHorizontalBox>(Saved->WidgetTree->FindWidget(FName(TEXT("Stack"))));
	ASSERT_NE(Row, nullptr);
	ASSERT_EQ(Row->GetChildrenCount(), 2);
	// The children must keep their order as well, since the order in a box is what is seen on the
	// screen.
	EXPECT_EQ(Row->GetChildAt(0)->GetName(), TEXT("First"));
	EXPECT_EQ(Row->GetChildAt(1)->GetName(), TEXT("Second"));
	const UPanelWidget* Button = Cast<UButton>(Saved->WidgetTree->FindWidget(FName(TEXT("Frame"))));
	ASSERT_NE(Button, nullptr);
	ASSERT_EQ(Button->GetChildrenCount(), 1);
	EXPECT_EQ(Button->GetChildAt(0)->GetName(), TEXT("Framed"));
	EXPECT_TRUE(Saved->WidgetTree->FindWidget(FName(TEXT("EmptyStack")))->IsA<UTextBlock>()) << "a panel without children may become anything";
}

TEST_F(WidgetToolsTest, AReplacementTakesOverTheSlotWithItsSettingsAndTheNamedSlotItFills)
{
	UWidgetBlueprint* Blueprint = MakeWidgetBlueprint(ScratchPath);
	UWidgetTree* Tree = Blueprint->WidgetTree;
	UCanvasPanel* Root = AddTo<UCanvasPanel>(Tree, nullptr, TEXT("RootCanvas"));
	Tree->RootWidget = Root;
	UTextBlock* Title = AddTo<UTextBlock>(Tree, Root, TEXT("Title"));
	// The slots get values that differ from the defaults, because a replacement that made a new
	// slot would come back with defaults and fail the comparison with the saved text.
	UCanvasPanelSlot* TitleSlot = Cast<UCanvasPanelSlot>(Title->Slot);
	TitleSlot->SetPosition(FVector2D(12, 34));
	TitleSlot->SetSize(FVector2D(250, 60));
	TitleSlot->SetAnchors(FAnchors(0.5f, 0.f, 0.5f, 0.f));
	TitleSlot->SetAlignment(FVector2D(0.5, 0));
	TitleSlot->SetZOrder(3);
	UVerticalBox* Stack = AddTo<UVerticalBox>(Tree, Root, TEXT("Stack"));
	AddTo<UTextBlock>(Tree, Stack, TEXT("First"));
	// Line sits between two others, so a replacement that removed the old widget and appended the
	// new one would end up last instead of second.
	UTextBlock* Line = AddTo<UTextBlock>(Tree, Stack, TEXT("Line"));
	AddTo<UTextBlock>(Tree, Stack, TEXT("Last"));
	UVerticalBoxSlot* LineSlot = Cast<UVerticalBoxSlot>(Line->Slot);
	LineSlot->SetPadding(FMargin(1, 2, 3, 4));
	LineSlot->SetHorizontalAlignment(HAlign_Right);
	LineSlot->SetVerticalAlignment(VAlign_Center);
	// HeaderText has no parent and no slot; the binding alone connects it to the tree. A
	// replacement that looked only at the panel would lose it.
	UTextBlock* HeaderText = AddTo<UTextBlock>(Tree, nullptr, TEXT("HeaderText"));
	Tree->NamedSlotBindings.Add(TEXT("Header"), HeaderText);

	const TSharedPtr<FJsonObject> Reply = Edit(ScratchPath, TEXT(R"JSON([
		{"action": "replace_widget", "name": "Title", "class": "Image"},
		{"action": "replace_widget", "name": "Line", "class": "Button"},
		{"action": "replace_widget", "name": "HeaderText", "class": "Spacer"}
	])JSON"));
	ExpectResults(*Reply, {{nullptr, {}}, {nullptr, {}}, {nullptr, {}}});
	// Undo puts the old widgets back into the very slots, and redo takes them out again.
	ASSERT_TRUE(GEditor->UndoTransaction());
	// The pointers are compared, not the names, so it must be the very same widget that comes
	// back. Content shows in turn that the slot objects themselves were kept and merely point to
	// another widget.
	EXPECT_EQ(Tree->FindWidget(FName(TEXT("Title"))), Title);
	EXPECT_EQ(TitleSlot->Content, Title);
	EXPECT_EQ(LineSlot->Content, Line);
	EXPECT_EQ(Tree->NamedSlotBindings.FindRef(TEXT("Header")), HeaderText);
	ASSERT_TRUE(GEditor->RedoTransaction());

	UnloadTestPackage(ScratchPath);
	const UWidgetBlueprint* Saved = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/Tests/WBP_Scratch.WBP_Scratch"));
	ASSERT_NE(Saved, nullptr);
	ASSERT_NE(Saved, Blueprint) << "read from the file";
	EXPECT_EQ(WidgetTreeCheck::FindProblems(*Saved->WidgetTree), TArray<FString>());
	// Reads the reloaded asset through the tool, so one text comparison covers the class and all
	// the settings of a slot.
	const TSharedPtr<FJsonObject> Described = Data("describe_widget", FString::Printf(TEXT("{\"widget\": \"%s\"}"), ScratchPath));
	const TSharedPtr<FJsonObject> SavedRoot = Described->GetObjectField(TEXT("root"));
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Class;
		const TCHAR* Slot;
	} Cases[] = {
		{TEXT("Title"), TEXT("Image"),
			TEXT(R"({"class":"CanvasPanelSlot","position":[12,34],"size":[250,60],"anchors":[0.5,0,0.5,0],"alignment":[0.5,0],"auto_size":false,"z_order":3})")},
		{TEXT("Line"), TEXT("Button"), TEXT(R"({"class":"VerticalBoxSlot","padding":[1,2,3,4],"size_rule":"Auto","fill":1,"h_align":"Right","v_align":"Center"})")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		const TSharedPtr<FJsonObject> Node = FindNode(SavedRoot, Case.Name);
		ASSERT_TRUE(Node.IsValid());
		// FString's == ignores case. Comparing the converted texts with EXPECT_STREQ is exact and
		// also prints both sides in a readable form.
		EXPECT_STREQ(TCHAR_TO_UTF8(*Node->GetStringField(TEXT("class"))), TCHAR_TO_UTF8(Case.Class));
		EXPECT_STREQ(TCHAR_TO_UTF8(*JsonText(Node->GetObjectField(TEXT("slot")))), TCHAR_TO_UTF8(Case.Slot));
	}
	const UPanelWidget* SavedStack = Cast<UPanelWidget>(Saved->WidgetTree->FindWidget(FName(TEXT("Stack"))));
	ASSERT_NE(SavedStack, nullptr);
	ASSERT_EQ(SavedStack->GetChildrenCount(), 3);
	EXPECT_STREQ(TCHAR_TO_UTF8(*SavedStack->GetChildAt(1)->GetName()), "Line") << "in the place of the old widget";
	const UWidget* Header = Saved->WidgetTree->NamedSlotBindings.FindRef(TEXT("Header"));
	// FindRef gives null for a missing key, so this catches a lost binding as well as an empty
	// one.
	ASSERT_NE(Header, nullptr) << "the named slot still has its content";
	EXPECT_STREQ(TCHAR_TO_UTF8(*Header->GetName()), "HeaderText");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Header->GetClass()->GetName()), "Spacer");
	// The replacement must be owned by the reloaded tree, as the other widgets are, although no
	// panel holds it.
	EXPECT_EQ(Header->GetOuter(), Saved->WidgetTree.Get());
}

// Numbers in JSON are doubles, while many widget and slot values are floats. Something like 1e39
// is a fine double but would become infinity in a float, so the tool must refuse it before
// anything is written.
TEST_F(WidgetToolsTest, NumbersThatAreNotFiniteInAFloatAreRefusedAndLeaveTheWidgetAsItWas)
{
	UWidgetBlueprint* Hud = LoadHud();
	ASSERT_NE(Hud, nullptr);
	const FString TextBefore = Cast<UTextBlock>(Hud->WidgetTree->FindWidget(FName(TEXT("HealthText"))))->GetText().ToString();
	// The refused operation below tries to set this text to "kept". If the sample already had that
	// text, the last check could not tell whether it was applied.
	ASSERT_NE(TextBefore, TEXT("kept"));
	// A quoted 1 followed by 400 zeros, which is beyond even the double range of about 1.8e308. It
	// is sent as text, so the whole-number check of z_order has to cope with digits inside a
	// string.
	const FString Huge = TEXT("\"1") + FString::ChrN(400, TEXT('0')) + TEXT("\"");
	const FString Finite = TEXT("must be a finite number within the float range (about \u00B13.4e38)");
	const FString CanvasKeys = TEXT(". Valid properties for CanvasPanelSlot: position, size, anchors, alignment, auto_size, z_order");
	const FString BoxKeys = TEXT(". Valid properties for VerticalBoxSlot: padding, size_rule, fill, h_align, v_align");
	struct FCase
	{
		const TCHAR* Reason;
		FString Operation;
		const TCHAR* Code;
		FString Message;
	};
	// The limit is the largest float, about 3.4028235e38: 3.5e38 and 1e39 are past it, while
	// 3.4028234e38 in the last case is accepted. Numbers given as text, and a member inside a
	// structure's text, are held to the same limit. Where one operation has two bad keys, both are
	// named.
	const FCase Cases[] = {
		{TEXT("a canvas position past the float range"), TEXT(R"({"action": "set_slot_property", "name": "StatusColumn", "properties": {"Position": [1e300, 0]}})"),
			TEXT("INVALID_SLOT_PROPERTY"), TEXT("failed: Position ('position' ") + Finite + TEXT(")") + CanvasKeys},
		{TEXT("anchors and a z-order past the double range as digits"),
			FString::Printf(TEXT(R"({"action": "set_slot_property", "name": "StatusColumn", "properties": {"anchors": [0, 0, 1, 3.5e38], "z_order": %s}})"), *Huge),
			TEXT("INVALID_SLOT_PROPERTY"),
			TEXT("failed: anchors ('anchors' ") + Finite + TEXT("); z_order ('z_order' must be a whole number from -2147483648 to 2147483647)") + CanvasKeys},
		{TEXT("box padding and fill"), TEXT(R"({"action": "set_slot_property", "name": "HealthText", "properties": {"padding": [0, 0, 0, -1e39], "fill": 1e39}})"),
			TEXT("INVALID_SLOT_PROPERTY"), TEXT("failed: padding ('padding' ") + Finite + TEXT("); fill ('fill' ") + Finite + TEXT(")") + BoxKeys},
		{TEXT("a float property as a number and as text"),
			TEXT(R"({"action": "set_widget_property", "name": "HealthText", "properties": {"RenderOpacity": 1e300, "MinDesiredWidth": "-1e39", "Text": "kept"}})"),
			TEXT("INVALID_PROPERTY_VALUE"),
			TEXT("values that are not finite numbers within the float range on TextBlock: RenderOpacity, MinDesiredWidth (applied 0 valid)")},
		{TEXT("a float inside a structure"), TEXT(R"JSON({"action": "set_widget_property", "name": "HealthBar", "properties": {"FillColorAndOpacity": "(R=1,G=1e39,B=0,A=1)"}})JSON"),
			TEXT("INVALID_PROPERTY_VALUE"), TEXT("value that is not a finite number within the float range on ProgressBar: FillColorAndOpacity (applied 0 valid)")},
		{TEXT("the largest float is a float"), TEXT(R"({"action": "set_slot_property", "name": "StatusColumn", "properties": {"size": [3.4028234e38, 1]}})"), nullptr, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Wraps the case's operation in an array, so it runs as a batch of one.
		ExpectResults(*Edit(HudPath, TEXT("[") + Case.Operation + TEXT("]")), {{Case.Code, Case.Message}});
	}
	const UWidget* Column = Hud->WidgetTree->FindWidget(FName(TEXT("StatusColumn")));
	const UCanvasPanelSlot* ColumnSlot = Cast<UCanvasPanelSlot>(Column->Slot);
	// From here on the values are those of the untouched sample, such as the position 40,40. The
	// size is not checked, because the last case was meant to change it.
	EXPECT_EQ(ColumnSlot->GetPosition(), FVector2D(40, 40));
	EXPECT_EQ(ColumnSlot->GetAnchors(), FAnchors(0, 0, 0, 0));
	EXPECT_EQ(ColumnSlot->GetZOrder(), 0);
	const UTextBlock* Text = Cast<UTextBlock>(Hud->WidgetTree->FindWidget(FName(TEXT("HealthText"))));
	EXPECT_EQ(Cast<UVerticalBoxSlot>(Text->Slot)->GetPadding(), FMargin(0, 0, 0, 0));
	EXPECT_EQ(Cast<UVerticalBoxSlot>(Text->Slot)->GetSize().Value, 1.f);
	EXPECT_EQ(Text->GetRenderOpacity(), 1.f);
	EXPECT_EQ(Text->MinDesiredWidth, 0.f);
	EXPECT_EQ(Text->GetText().ToString(), TextBefore) << "set beside values that are not finite";
}
