/*
 * Checks that pasted node text for UMG style, brush and combo box types yields the pins, purity
 * and delegate bindings spelled out in tables of expected strings, and that style values set on
 * designer widgets survive a save and reload. A fixture test first calls MakeWidgetBlueprint,
 * which fills the Blueprint, Graph and Root pointers that AddWidget, Paste and Compile work on.
 * Widgets go in before the nodes that name them, and most pasted graphs are compiled at the end.
 * The last test needs no Blueprint: it loads small type catalogues from text and checks how
 * delegate names resolve, when a function counts as pure, and how a repeated declaration is
 * reported.
 */
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "K2Node_AssignDelegate.h"
#include "K2Node_CallFunction.h"
#include "K2Node_ComponentBoundEvent.h"
#include "K2Node_CustomEvent.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "LogCapture.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>
#include <string>

namespace UE::CoreUObject::Private
{
	// Declared by hand so that the catalogue test can call it; the signature and namespace have to
	// match the definition exactly or the test program will not link.
	bool LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName);
}

namespace WidgetStyleNodeText
{
	using namespace NodeTextTest;
	using K2 = UEdGraphSchema_K2;

	// TCHAR_TO_UTF8 converts into a temporary buffer that is gone at the end of the full
	// expression. Copying it into a std::string lets the result outlive that, and makes EXPECT_EQ
	// compare and print text rather than pointers.
	std::string Utf8(const FString& Text) { return TCHAR_TO_UTF8(*Text); }

	// Wraps an object path in the class-qualified form that node text uses for references:
	// /Script/UMG.ComboBoxString becomes /Script/CoreUObject.Class'/Script/UMG.ComboBoxString'.
	FString ClassPath(const TCHAR* Path) { return FString::Printf(TEXT("/Script/CoreUObject.Class'%s'"), Path); }

	// The type fragment handed to PinLine for execution pins.
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	// Closes one node's block. Each "Begin Object" in the texts below needs its own, or the next
	// node would be read as part of the one before.
	const FString EndObject = TEXT("End Object\n");
	// The bare path, used as it stands for FindObject and passed through ClassPath where node text
	// needs a reference.
	const TCHAR* const ComboBoxString = TEXT("/Script/UMG.ComboBoxString");
}

/** A widget Blueprint whose event graph starts empty, for node text of the widgets' styles and the combo box. */
class WidgetStyleNodeTextTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }

	// GoogleTest runs this after the test body, even when an ASSERT left it early, and before the
	// fixture's members are destroyed, so Project still exists while the package is unloaded.
	void TearDown() override
	{
		// Null if the test failed before it had a Blueprint, in which case there is no package to
		// unload.
		if (Blueprint)
		{
			UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		}
	}

	// Has to be the first call of a fixture test, since AddWidget, Paste and Compile use the
	// pointers it sets without checking them.
	void MakeWidgetBlueprint(const TCHAR* Path)
	{
		Blueprint = Cast<UWidgetBlueprint>(MakeTestBlueprint(Path, UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		// A canvas panel takes any number of children, so AddWidget can put each new widget
		// straight under it.
		Root = Blueprint->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
		Blueprint->WidgetTree->RootWidget = Root;
	}

	/** Adds a widget of the engine class of that name as a variable of the Blueprint. */
	UWidget* AddWidget(const TCHAR* ClassName, const TCHAR* Name)
	{
		// The class is looked up by path instead of through its C++ type, so this also shows that
		// the class is registered under its engine name. "Button" is looked up as
		// /Script/UMG.Button.
		UClass* WidgetClass = FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/UMG.%s"), ClassName));
		// ASSERT_NE contains a plain return and so does not compile in a function that returns a
		// value. A missing class is therefore recorded with EXPECT_NE and passed on as null, which
		// callers assert on.
		EXPECT_NE(WidgetClass, nullptr) << TCHAR_TO_UTF8(ClassName);
		UWidget* Widget = WidgetClass ? Blueprint->WidgetTree->ConstructWidget<UWidget>(WidgetClass, Name) : nullptr;
		if (Widget)
		{
			Root->AddChild(Widget);
			Blueprint->OnVariableAdded(Name);
			// A new variable changes the class layout. Marking the Blueprint this way makes the
			// editor rebuild its skeleton class, where nodes that refer to the widget by name look
			// for it.
			FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
		}
		return Widget;
	}

	// Inside the class the plain name finds this member rather than the helper, so the namespace
	// has to be written out; the same holds for Compile.
	TSet<UEdGraphNode*> Paste(const FString& Text) { return NodeTextTest::Paste(Graph, Text); }
	FString Compile() { return NodeTextTest::Compile(Blueprint); }

	// Returns the first node of type T, or null if there is none. A set promises no useful order,
	// so the result is only well defined when the pasted text holds a single node of that type.
	template <typename T>
	static T* FindPasted(const TSet<UEdGraphNode*>& Nodes)
	{
		for (UEdGraphNode* Node : Nodes)
		{
			if (T* Typed = Cast<T>(Node))
			{
				return Typed;
			}
		}
		return nullptr;
	}

	// Declared ahead of the pointers below and destroyed with the fixture, so it spans the whole
	// of a test including TearDown.
	FScopedTestProject Project;
	// Names the package that TearDown unloads, so a test that swaps the Blueprint for a reloaded
	// one has to store the new pointer here.
	UWidgetBlueprint* Blueprint = nullptr;
	// Graph and Root belong to the Blueprint that MakeWidgetBlueprint made. A reload does not
	// update them, so Paste and AddWidget are for use before it.
	UEdGraph* Graph = nullptr;
	UCanvasPanel* Root = nullptr;
};

TEST_F(WidgetStyleNodeTextTest, PastedCallsOfTheWidgetsStyleAndOptionFunctionsGetTheEnginesPinsAndPurity)
{
	using namespace WidgetStyleNodeText;
	MakeWidgetBlueprint(TEXT("/Game/Catalogue/WBP_StyleCalls"));
	// Each row gives the class, the function, whether the node is pure, and its pins. The pin text
	// covers parameters and the return value but not execution or target pins. A trailing & marks
	// a parameter passed by reference, as for SetBrush but not SetFont; "= 32" is the pin's
	// default value; an enum parameter shows as a byte pin followed by the enum's name.
	const TArray<FCallCase> Cases = {
		{TEXT("/Script/UMG.Button"), TEXT("SetStyle"), false, TEXT("in InStyle: struct ButtonStyle &")},
		{TEXT("/Script/UMG.Image"), TEXT("SetBrush"), false, TEXT("in InBrush: struct SlateBrush &")},
		{TEXT("/Script/UMG.Image"), TEXT("SetBrushFromTexture"), false, TEXT("in Texture: object Texture2D\nin bMatchSize: bool")},
		{TEXT("/Script/UMG.Image"), TEXT("SetBrushFromSoftTexture"), false, TEXT("in SoftTexture: softobject Texture2D\nin bMatchSize: bool")},
		{TEXT("/Script/UMG.Image"), TEXT("SetBrushFromAtlasInterface"), false, TEXT("in AtlasRegion: interface SlateTextureAtlasInterface\nin bMatchSize: bool")},
		{TEXT("/Script/UMG.TextBlock"), TEXT("SetFont"), false, TEXT("in InFontInfo: struct SlateFontInfo")},
		{TEXT("/Script/UMG.TextBlock"), TEXT("GetText"), true, TEXT("out ReturnValue: text")},
		{TEXT("/Script/UMG.ProgressBar"), TEXT("SetPercent"), false, TEXT("in InPercent: real/float")},
		{TEXT("/Script/UMG.CheckBox"), TEXT("IsChecked"), true, TEXT("out ReturnValue: bool")},
		{ComboBoxString, TEXT("AddOption"), false, TEXT("in Option: string")},
		{ComboBoxString, TEXT("RemoveOption"), false, TEXT("in Option: string\nout ReturnValue: bool")},
		{ComboBoxString, TEXT("FindOptionIndex"), true, TEXT("in Option: string\nout ReturnValue: int")},
		{ComboBoxString, TEXT("GetSelectedOption"), true, TEXT("out ReturnValue: string")},
		{ComboBoxString, TEXT("IsOpen"), true, TEXT("out ReturnValue: bool")},
		{TEXT("/Script/UMG.SlateBlueprintLibrary"), TEXT("EqualEqual_SlateBrush"), true, TEXT("in A: struct SlateBrush &\nin B: struct SlateBrush &\nout ReturnValue: bool")},
		{TEXT("/Script/UMG.WidgetBlueprintLibrary"), TEXT("MakeBrushFromMaterial"), true,
			TEXT("in Material: object MaterialInterface\nin Width: int = 32\nin Height: int = 32\nout ReturnValue: struct SlateBrush")},
		{TEXT("/Script/UMG.Border"), TEXT("SetHorizontalAlignment"), false, TEXT("in InHorizontalAlignment: byte EHorizontalAlignment")},
	};
	ExpectPastedCalls(Graph, Cases);
}

TEST_F(WidgetStyleNodeTextTest, PastedBreaksOfTheStyleStructuresGiveTheirBlueprintMembers)
{
	using namespace WidgetStyleNodeText;
	MakeWidgetBlueprint(TEXT("/Game/Catalogue/WBP_StyleBreaks"));
	const struct
	{
		const TCHAR* Struct;
		// The input pin counts towards the folding limit. Margin has one input and four outputs,
		// five pins in all, so none is marked advanced. ComboBoxStyle has one input and five
		// outputs, six in all, so the input and the first two outputs stay visible and the
		// remaining three are advanced.
		const TCHAR* Pins;
	} Cases[] = {
		// The image type and the resource name are the brush's own, not shown to Blueprints. A break of more than five
		// pins folds all but its first three away.
		{TEXT("SlateBrush"), TEXT("in SlateBrush: struct SlateBrush &\nout TintColor: struct SlateColor\nout DrawAs: byte ESlateBrushDrawType\n")
								 TEXT("out Tiling: byte ESlateBrushTileType (advanced)\nout Mirroring: byte ESlateBrushMirrorType (advanced)\n")
								 TEXT("out ImageSize: struct DeprecateSlateVector2D (advanced)\nout Margin: struct Margin (advanced)\nout ResourceObject: object Object (advanced)\n")
								 TEXT("out OutlineSettings: struct SlateBrushOutlineSettings (advanced)")},
		{TEXT("SlateFontInfo"), TEXT("in SlateFontInfo: struct SlateFontInfo &\nout FontObject: object Object\nout FontMaterial: object Object\n")
									TEXT("out OutlineSettings: struct FontOutlineSettings (advanced)\nout TypefaceFontName: name (advanced)\nout Size: real/float (advanced)\n")
									TEXT("out LetterSpacing: int (advanced)\nout SkewAmount: real/float (advanced)\nout bForceMonospaced: bool (advanced)\nout bMaterialIsStencil: bool (advanced)\n")
									TEXT("out MonospacedWidth: real/float (advanced)")},
		{TEXT("Margin"), TEXT("in Margin: struct Margin &\nout Left: real/float\nout Top: real/float\nout Right: real/float\nout Bottom: real/float")},
		{TEXT("ProgressBarStyle"), TEXT("in ProgressBarStyle: struct ProgressBarStyle &\nout BackgroundImage: struct SlateBrush\nout FillImage: struct SlateBrush\n")
									   TEXT("out MarqueeImage: struct SlateBrush\nout EnableFillAnimation: bool")},
		{TEXT("ComboBoxStyle"), TEXT("in ComboBoxStyle: struct ComboBoxStyle &\nout ComboButtonStyle: struct ComboButtonStyle\nout PressedSlateSound: struct SlateSound\n")
									TEXT("out SelectionChangeSlateSound: struct SlateSound (advanced)\nout ContentPadding: struct Margin (advanced)\n")
									TEXT("out MenuRowPadding: struct Margin (advanced)")},
		{TEXT("SliderStyle"), TEXT("in SliderStyle: struct SliderStyle &\nout NormalBarImage: struct SlateBrush\nout HoveredBarImage: struct SlateBrush\n")
								  TEXT("out DisabledBarImage: struct SlateBrush (advanced)\nout NormalThumbImage: struct SlateBrush (advanced)\n")
								  TEXT("out HoveredThumbImage: struct SlateBrush (advanced)\nout DisabledThumbImage: struct SlateBrush (advanced)\n")
								  TEXT("out BarThickness: real/float (advanced)")},
		// The selected background colour is no Blueprint member; the highlight colour is a Slate colour.
		{TEXT("TextBlockStyle"), TEXT("in TextBlockStyle: struct TextBlockStyle &\nout Font: struct SlateFontInfo\nout ColorAndOpacity: struct SlateColor\n")
									 TEXT("out ShadowOffset: struct DeprecateSlateVector2D (advanced)\nout ShadowColorAndOpacity: struct LinearColor (advanced)\n")
									 TEXT("out HighlightColor: struct SlateColor (advanced)\nout HighlightShape: struct SlateBrush (advanced)\n")
									 TEXT("out StrikeBrush: struct SlateBrush (advanced)\nout UnderlineBrush: struct SlateBrush (advanced)\n")
									 TEXT("out TransformPolicy: byte ETextTransformPolicy (advanced)\nout OverflowPolicy: byte ETextOverflowPolicy (advanced)")},
		// The parent row's brushes come between the inactive brush and the even rows', in the order they are declared.
		{TEXT("TableRowStyle"), TEXT("in TableRowStyle: struct TableRowStyle &\nout SelectorFocusedBrush: struct SlateBrush\nout ActiveHoveredBrush: struct SlateBrush\n")
									TEXT("out ActiveBrush: struct SlateBrush (advanced)\nout InactiveHoveredBrush: struct SlateBrush (advanced)\n")
									TEXT("out InactiveBrush: struct SlateBrush (advanced)\nout bUseParentRowBrush: bool (advanced)\n")
									TEXT("out ParentRowBackgroundBrush: struct SlateBrush (advanced)\nout ParentRowBackgroundHoveredBrush: struct SlateBrush (advanced)\n")
									TEXT("out EvenRowBackgroundHoveredBrush: struct SlateBrush (advanced)\nout EvenRowBackgroundBrush: struct SlateBrush (advanced)\n")
									TEXT("out OddRowBackgroundHoveredBrush: struct SlateBrush (advanced)\nout OddRowBackgroundBrush: struct SlateBrush (advanced)\n")
									TEXT("out TextColor: struct SlateColor (advanced)\nout SelectedTextColor: struct SlateColor (advanced)\n")
									TEXT("out DropIndicator_Above: struct SlateBrush (advanced)\nout DropIndicator_Onto: struct SlateBrush (advanced)\n")
									TEXT("out DropIndicator_Below: struct SlateBrush (advanced)\nout ActiveHighlightedBrush: struct SlateBrush (advanced)\n")
									TEXT("out InactiveHighlightedBrush: struct SlateBrush (advanced)")},
	};
	// Gives each pasted node its own name, from K2Node_BreakStruct_0 to K2Node_BreakStruct_7,
	// because all of them stay in the same graph.
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Struct));
		// The block names just the structure and lists no pins, so whatever pins the node ends up
		// with are built from the structure's reflected members. That is what makes the comparison
		// below a test of the type and not of the pasted text.
		const TSet<UEdGraphNode*> Pasted = Paste(FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_BreakStruct Name=\"K2Node_BreakStruct_%d\"\n")
																	 TEXT("   StructType=\"/Script/CoreUObject.ScriptStruct'/Script/SlateCore.%s'\"\n"),
			Index++, Case.Struct) + EndObject);
		// Has to hold before the iterator is dereferenced: text that was not recognised would
		// leave the set empty.
		ASSERT_EQ(Pasted.Num(), 1);
		EXPECT_EQ(Utf8(DescribeDeclaredPins(*Pasted.CreateConstIterator())), Utf8(Case.Pins));
	}

	// A new brush draws an image of 32 by 32 units, as the engine's default brush does.
	const TSet<UEdGraphNode*> Made = Paste(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MakeStruct Name=\"K2Node_MakeStruct_0\"\n")
											   TEXT("   bMadeAfterOverridePinRemoval=True\n")
											   TEXT("   StructType=\"/Script/CoreUObject.ScriptStruct'/Script/SlateCore.SlateBrush'\"\n")
		+ EndObject);
	ASSERT_EQ(Made.Num(), 1);
	const UEdGraphNode* Make = *Made.CreateConstIterator();
	// Defaults are kept on pins as text: an enum by its entry's name, a vector in the exported
	// form with six decimals.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Make->FindPinChecked(TEXT("DrawAs"))->DefaultValue), "Image");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Make->FindPinChecked(TEXT("Tiling"))->DefaultValue), "NoTile");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Make->FindPinChecked(TEXT("ImageSize"))->DefaultValue), "(X=32.000000,Y=32.000000)");
	// The eight breaks are still in the graph beside the make node, so this one compile covers all
	// nine.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
}

TEST_F(WidgetStyleNodeTextTest, PastedComboBoxHandlersBindTheDelegatesTheClassDeclaresAndCompile)
{
	using namespace WidgetStyleNodeText;
	MakeWidgetBlueprint(TEXT("/Game/Catalogue/WBP_Sorting"));
	// Both the bound events and the variable node below refer to SortBox by name, so it has to be
	// a variable of the compiled class before any of them is pasted.
	ASSERT_NE(AddWidget(TEXT("ComboBoxString"), TEXT("SortBox")), nullptr);
	ASSERT_STREQ(TCHAR_TO_UTF8(*Compile()), "");

	// The engine declares the combo box's delegate types inside the class: their signatures are the class's members.
	UClass* ComboClass = FindObject<UClass>(nullptr, ComboBoxString);
	ASSERT_NE(ComboClass, nullptr);
	// Searching with the class as outer finds an object held directly by the class, so a signature
	// placed in the package would not be found here.
	const UFunction* Selection = FindObject<UFunction>(ComboClass, TEXT("OnSelectionChangedEvent__DelegateSignature"));
	ASSERT_NE(Selection, nullptr);
	// The colon separates a top-level object from what it contains. A delegate declared at package
	// level would have a dot in that place and no class name.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Selection->GetPathName()), "/Script/UMG.ComboBoxString:OnSelectionChangedEvent__DelegateSignature");
	EXPECT_TRUE(Selection->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate));
	// Compares two separate lookups: one through the class's function table, the other by object
	// name and outer. Both have to lead to the same function.
	EXPECT_EQ(ComboClass->FindFunctionByName(TEXT("OnOpeningEvent__DelegateSignature")), FindObject<UFunction>(ComboClass, TEXT("OnOpeningEvent__DelegateSignature")));
	EXPECT_EQ(FindObject<UFunction>(nullptr, TEXT("/Script/UMG.OnSelectionChangedEvent__DelegateSignature")), nullptr) << "no delegate of that name outside the class";
	const FMulticastDelegateProperty* Dispatcher = CastField<FMulticastDelegateProperty>(ComboClass->FindPropertyByName(TEXT("OnSelectionChanged")));
	ASSERT_NE(Dispatcher, nullptr);
	// Compared by pointer, so a copy with the same name and parameters would not do.
	EXPECT_EQ(Dispatcher->SignatureFunction, Selection);

	// Each row pairs a dispatcher property with the signature it is declared with and the outputs
	// its event should show. OnOpening passes no parameters, so its event has no pins to list.
	const struct
	{
		const TCHAR* Dispatcher;
		const TCHAR* Signature;
		const TCHAR* Pins;
	} Events[] = {
		{TEXT("OnSelectionChanged"), TEXT("OnSelectionChangedEvent__DelegateSignature"), TEXT("out SelectedItem: string\nout SelectionType: byte ESelectInfo")},
		{TEXT("OnOpening"), TEXT("OnOpeningEvent__DelegateSignature"), TEXT("")},
	};
	// The Blueprint's own functions (a bound event's, a custom event's) type the events' delegate outputs.
	const FString SortingClass = TEXT("/Script/UMG.WidgetBlueprintGeneratedClass'/Game/Catalogue/WBP_Sorting.WBP_Sorting_C'");
	int32 Index = 0;
	for (const auto& Event : Events)
	{
		SCOPED_TRACE(Utf8(Event.Dispatcher));
		// The node's name is also part of the name of the function the event compiles to, so it is
		// built once and used for both. The first row gives
		// BndEvt__WBP_Sorting_SortBox_K2Node_ComponentBoundEvent_0_OnSelectionChangedEvent__DelegateSignature.
		const FString Name = FString::Printf(TEXT("K2Node_ComponentBoundEvent_%d"), Index++);
		const UK2Node_ComponentBoundEvent* Bound = ExpectPastedBoundEvent(Graph,
			BoundEventHead(*Name, TEXT("WBP_Sorting"), TEXT("SortBox"), ComboBoxString, Event.Dispatcher, ClassPath(ComboBoxString), Event.Signature)
				+ PinLine(TEXT("F5000000000000000000000000000001"), TEXT("OutputDelegate"), TEXT("EGPD_Output"),
					DelegateType(SortingClass, *FString::Printf(TEXT("BndEvt__WBP_Sorting_SortBox_%s_%s"), *Name, Event.Signature)))
				+ PinLine(TEXT("F5000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), Exec) + EndObject,
			Event.Pins);
		ASSERT_NE(Bound, nullptr);
		// The event stores names; this checks that they lead back to the property of the engine
		// class itself.
		EXPECT_EQ(Bound->GetTargetDelegateProperty(), ComboClass->FindPropertyByName(FName(Event.Dispatcher)));
		ASSERT_NE(Bound->FindEventSignatureFunction(), nullptr) << "the signature is found in the class";
		EXPECT_EQ(Bound->FindEventSignatureFunction()->GetOuter(), ComboClass);
	}

	// Assigning a handler on construction: the delegate pin and the handler's pins name the class's own signature.
	const FString SelectionReference = DelegateType(ClassPath(ComboBoxString), TEXT("OnSelectionChangedEvent__DelegateSignature"));
	// Four nodes: Construct runs the assign node, the variable node supplies its target, and the
	// custom event supplies its handler. Each link is written on both of its pins, so ids ending
	// in 11 and 31, 21 and 33, and 34 and 41 name each other. Changing an id or a node name means
	// changing it at the other end too. The two delegate pins name different functions, the combo
	// box's signature and the Blueprint's own event, and still have to connect.
	const FString Text = EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/UMG.UserWidget"), TEXT("Construct"))
		+ PinLine(TEXT("F5000000000000000000000000000011"), TEXT("then"), TEXT("EGPD_Output"), Exec,
			TEXT("K2Node_AssignDelegate_0 F5000000000000000000000000000031")) + EndObject
		+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n")
		+ TEXT("   VariableReference=(MemberName=\"SortBox\",bSelfContext=True)\n")
		+ PinLine(TEXT("F5000000000000000000000000000021"), TEXT("SortBox"), TEXT("EGPD_Output"), ObjectType(ComboBoxString),
			TEXT("K2Node_AssignDelegate_0 F5000000000000000000000000000033"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AssignDelegate Name=\"K2Node_AssignDelegate_0\"\n")
		+ TEXT("   DelegateReference=(MemberParent=\"") + ClassPath(ComboBoxString) + TEXT("\",MemberName=\"OnSelectionChanged\")\n")
		+ PinLine(TEXT("F5000000000000000000000000000031"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 F5000000000000000000000000000011"))
		+ PinLine(TEXT("F5000000000000000000000000000032"), TEXT("then"), TEXT("EGPD_Output"), Exec)
		+ PinLine(TEXT("F5000000000000000000000000000033"), TEXT("self"), TEXT(""), ObjectType(ComboBoxString),
			TEXT("K2Node_VariableGet_0 F5000000000000000000000000000021"))
		+ PinLine(TEXT("F5000000000000000000000000000034"), TEXT("Delegate"), TEXT(""), SelectionReference,
			TEXT("K2Node_CustomEvent_0 F5000000000000000000000000000041"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n")
		+ TEXT("   CustomFunctionName=\"OnSelectionChanged_Event\"\n")
		+ PinLine(TEXT("F5000000000000000000000000000041"), TEXT("OutputDelegate"), TEXT("EGPD_Output"),
			DelegateType(SortingClass, TEXT("OnSelectionChanged_Event")),
			TEXT("K2Node_AssignDelegate_0 F5000000000000000000000000000034"))
		+ PinLine(TEXT("F5000000000000000000000000000042"), TEXT("then"), TEXT("EGPD_Output"), Exec)
		+ PinLine(TEXT("F5000000000000000000000000000043"), TEXT("SelectedItem"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"string\""))
		+ PinLine(TEXT("F5000000000000000000000000000044"), TEXT("SelectionType"), TEXT("EGPD_Output"),
			TEXT("PinType.PinCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/SlateCore.ESelectInfo'\""))
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"SelectedItem\",PinType=(PinCategory=\"string\"),DesiredPinDirection=EGPD_Output)\n")
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"SelectionType\",PinType=(PinCategory=\"byte\",PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/SlateCore.ESelectInfo'\"),DesiredPinDirection=EGPD_Output)\n")
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	// The lookups by type below rely on this: one node of each kind, none dropped.
	ASSERT_EQ(Pasted.Num(), 4) << "every block is a node";
	const UK2Node_AssignDelegate* Assign = FindPasted<UK2Node_AssignDelegate>(Pasted);
	ASSERT_NE(Assign, nullptr);
	EXPECT_EQ(Assign->GetDelegateSignature(), Selection);
	const UEdGraphPin* DelegatePin = Assign->FindPinChecked(TEXT("Delegate"));
	// Checked before LinkedTo[0] is read, which would be out of range if the link had been dropped
	// as incompatible.
	ASSERT_EQ(DelegatePin->LinkedTo.Num(), 1) << "the handler stays linked";
	EXPECT_EQ(DelegatePin->LinkedTo[0]->GetOwningNode(), FindPasted<UK2Node_CustomEvent>(Pasted));
	EXPECT_EQ(Assign->FindPinChecked(K2::PN_Self)->LinkedTo.Num(), 1);
	// The two parameters come from the UserDefinedPin lines, which define the custom event's
	// signature. The execution pin is in the text but not in this listing.
	EXPECT_EQ(Utf8(DescribeDeclaredPins(FindPasted<UK2Node_CustomEvent>(Pasted))),
		"out OutputDelegate: delegate\nout SelectedItem: string\nout SelectionType: byte ESelectInfo");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	// Stricter than a compile without errors, since the engine has a separate status for a
	// Blueprint that compiled with warnings.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(WidgetStyleNodeTextTest, StylesAndOptionsSetOnTheDesignersWidgetsAreReadBackFromTheSavedFile)
{
	using namespace WidgetStyleNodeText;
	MakeWidgetBlueprint(TEXT("/Game/Catalogue/WBP_Styled"));
	// Value is the text to import and Expected a fragment that has to turn up in the export. The
	// struct values name just a few members, such as DrawAs and ImageSize of a button's Normal
	// brush, and leave the others as the widget has them.
	const struct
	{
		const TCHAR* WidgetClass;
		const TCHAR* Widget;
		const TCHAR* Property;
		const TCHAR* Value;
		const TCHAR* Expected;
	} Cases[] = {
		{TEXT("Button"), TEXT("PlayButton"), TEXT("WidgetStyle"), TEXT("(Normal=(DrawAs=Box,ImageSize=(X=64.000000,Y=16.000000)),NormalPadding=(Left=3.000000))"),
			TEXT("DrawAs=Box")},
		{TEXT("Image"), TEXT("Icon"), TEXT("Brush"), TEXT("(Tiling=Both,ImageSize=(X=48.000000,Y=24.000000))"), TEXT("Tiling=Both")},
		{TEXT("ComboBoxString"), TEXT("SortBox"), TEXT("DefaultOptions"), TEXT("(\"Name\",\"Date\")"), TEXT("\"Date\"")},
		{TEXT("ComboBoxString"), TEXT("SortBox"), TEXT("MaxListHeight"), TEXT("200.000000"), TEXT("200.000000")},
		{TEXT("ProgressBar"), TEXT("Health"), TEXT("WidgetStyle"), TEXT("(FillImage=(TintColor=(SpecifiedColor=(R=1.000000,G=0.000000,B=0.000000,A=1.000000))))"),
			TEXT("R=1.000000,G=0.000000,B=0.000000")},
	};
	TMap<FString, FString> Written;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString::Printf(TEXT("%s.%s"), Case.Widget, Case.Property)));
		// SortBox appears in two rows, so the widget is looked up first and created only when
		// missing. The second row then sets MaxListHeight on the same widget that already holds
		// the options.
		UWidget* Widget = Blueprint->WidgetTree->FindWidget(FName(Case.Widget));
		Widget = Widget ? Widget : AddWidget(Case.WidgetClass, Case.Widget);
		ASSERT_NE(Widget, nullptr);
		const FProperty* Property = Widget->GetClass()->FindPropertyByName(FName(Case.Property));
		ASSERT_NE(Property, nullptr) << "the widget has the engine's property";
		// ImportText returns the position after the text it has read, or null when the text does
		// not parse.
		ASSERT_NE(Property->ImportText_InContainer(Case.Value, Widget, Widget, PPF_None), nullptr);
		FString Exported;
		// Null stands in for the default value, so the export has nothing to compare against and
		// leave out as unchanged.
		Property->ExportTextItem_InContainer(Exported, Widget, nullptr, Widget, PPF_None);
		// A first check in memory: it catches an import that parsed but did not store the value,
		// which would otherwise compare as equal after the reload.
		EXPECT_TRUE(Exported.Contains(Case.Expected, ESearchCase::CaseSensitive)) << Utf8(Exported);
		// The key joins widget and property, as in "SortBox.DefaultOptions", because the widget's
		// name alone would let SortBox's second row overwrite the first.
		Written.Add(FString(Case.Widget) + TEXT(".") + Case.Property, Exported);
	}
	ASSERT_STREQ(TCHAR_TO_UTF8(*Compile()), "");

	UWidgetBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// The same pointer would mean that the object still in memory was returned, and the comparison
	// below would prove nothing about the file.
	ASSERT_NE(Reloaded, Blueprint) << "read from the file";
	// TearDown takes the package to unload from this member, so it has to refer to the Blueprint
	// that is now loaded.
	Blueprint = Reloaded;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Utf8(FString::Printf(TEXT("%s.%s"), Case.Widget, Case.Property)));
		// Looked up in the reloaded widget tree; the widgets created above belong to the earlier
		// Blueprint.
		const UWidget* Widget = Reloaded->WidgetTree->FindWidget(FName(Case.Widget));
		ASSERT_NE(Widget, nullptr);
		FString Exported;
		Widget->GetClass()->FindPropertyByName(FName(Case.Property))->ExportTextItem_InContainer(Exported, Widget, nullptr, const_cast<UWidget*>(Widget), PPF_None);
		// Compares the whole exported text, not just the fragment, so members that no row names
		// have to survive as well. FindChecked stops the program on a missing key, but the first
		// loop stores one for each row or leaves the test.
		EXPECT_EQ(Utf8(Exported), Utf8(Written.FindChecked(FString(Case.Widget) + TEXT(".") + Case.Property)));
	}
}

TEST(WidgetStyleCatalogue, ADelegateTypeDeclaredInAClassIsItsMemberAndComesBeforeThePackagesOwn)
{
	// Two delegate types share one name on purpose: the package's takes an int called Amount, the
	// class's a string called Label. The three classes each have a dispatcher that names the type
	// without a qualifier, so the signature it gets shows which scope was searched first.
	const TCHAR* const Catalogue = TEXT(R"(
Package /Script/OrlixTests
Delegate StyleTestChanged Multicast
  Param Amount int
End
Class StyleTestOwner : Object
  Delegate StyleTestChanged Multicast
    Param Label string
  End
  Property OnChanged multicastdelegate:StyleTestChanged Flags=BlueprintAssignable
  Function Describe Flags=BlueprintCallable,Public,Final,Const
    Return string
  End
  Function Peek Flags=BlueprintCallable,Public,Final,Const
    Out Value int
  End
  Function Compare Flags=BlueprintCallable,Public,Final,Const
    Ref Other struct:Vector Flags=ConstParm
  End
  Function Reset Flags=BlueprintCallable,Public,Final
    Return bool
  End
End
Class StyleTestDerived : StyleTestOwner
  Property OnDerivedChanged multicastdelegate:StyleTestChanged Flags=BlueprintAssignable
End
Class StyleTestStranger : Object
  Property OnOther multicastdelegate:StyleTestChanged Flags=BlueprintAssignable
End
)");
	ASSERT_TRUE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(Catalogue, TEXT("StyleTestCatalogue")));
	UClass* Owner = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.StyleTestOwner"));
	UClass* Derived = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.StyleTestDerived"));
	UClass* Stranger = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.StyleTestStranger"));
	ASSERT_TRUE(Owner && Derived && Stranger);

	// The loader adds __DelegateSignature to the declared name. The two functions therefore have
	// equal names and differ in their outer: the class here, the package in the next lookup.
	const UFunction* Inner = FindObject<UFunction>(Owner, TEXT("StyleTestChanged__DelegateSignature"));
	const UFunction* Outer = FindObject<UFunction>(nullptr, TEXT("/Script/OrlixTests.StyleTestChanged__DelegateSignature"));
	ASSERT_TRUE(Inner && Outer);
	EXPECT_EQ(Owner->FindFunctionByName(TEXT("StyleTestChanged__DelegateSignature")), Inner);
	EXPECT_EQ(Derived->FindFunctionByName(TEXT("StyleTestChanged__DelegateSignature")), Inner) << "a subclass finds it as an inherited member";
	// Label exists in the class's version alone, which shows that the parameters were not mixed up
	// with those of the package's version.
	ASSERT_NE(Inner->FindPropertyByName(TEXT("Label")), nullptr) << "the class's own parameters";
	// Together the rows fix the search order: the declaring class, then its super classes, then
	// the package. The package's type comes first in the text, so a loader that simply took the
	// first match would fail the first two rows.
	const struct
	{
		const UClass* Class;
		const TCHAR* Property;
		const UFunction* Signature;
		const char* Reason;
	} Bindings[] = {
		{Owner, TEXT("OnChanged"), Inner, "the class's own type hides the package's"},
		{Derived, TEXT("OnDerivedChanged"), Inner, "a subclass sees its super class's type"},
		{Stranger, TEXT("OnOther"), Outer, "another class sees only the package's"},
	};
	for (const auto& Binding : Bindings)
	{
		SCOPED_TRACE(Binding.Reason);
		const FMulticastDelegateProperty* Property = CastField<FMulticastDelegateProperty>(Binding.Class->FindPropertyByName(FName(Binding.Property)));
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->SignatureFunction, Binding.Signature);
	}

	// None of these functions has a pure flag in the catalogue, so the loader has to work it out:
	// a function is pure when it is const and hands something back, through a return value or an
	// output parameter. Each of the last two rows lacks one of the two conditions.
	const struct
	{
		const TCHAR* Function;
		bool bPure;
		const char* Reason;
	} Functions[] = {
		{TEXT("Describe"), true, "const, with a return value"},
		{TEXT("Peek"), true, "const, with an output parameter"},
		{TEXT("Compare"), false, "const, but its only reference parameter is const: nothing comes back"},
		{TEXT("Reset"), false, "a return value, but not const"},
	};
	for (const auto& Case : Functions)
	{
		SCOPED_TRACE(Case.Reason);
		const UFunction* Function = Owner->FindFunctionByName(FName(Case.Function));
		ASSERT_NE(Function, nullptr);
		EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), Case.bPure);
	}

	// A class declares a delegate type once.
	FLogCapture Log;
	// Loading still returns true: a repeated declaration is reported as an error but does not make
	// the catalogue as a whole fail.
	EXPECT_TRUE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(TEXT(R"(
Package /Script/OrlixTests
Class StyleTestTwice : Object
  Delegate StyleTestPing Single
  End
  Delegate StyleTestPing Single
  End
End
)"),
		TEXT("TwiceCatalogue")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("TwiceCatalogue(6): StyleTestTwice already declares StyleTestPing__DelegateSignature")), 1);
}
