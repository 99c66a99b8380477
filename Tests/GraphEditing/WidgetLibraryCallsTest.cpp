/*
 * Checks that calls and events of the widget classes get the engine's pins when pasted into a
 * widget Blueprint, and that copying them gives the same pin records back. A table of bare node
 * heads covers many functions briefly, while longer texts with every pin field cover defaults that
 * were changed, tool tips and delegate links. Another test places the callable functions found by
 * reflection and chains those that have a target, either the Blueprint itself or a widget variable
 * added beforehand. Each test starts from a new widget Blueprint with a canvas panel as its root,
 * and tests that paste several cases empty the graph between them.
 */
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "K2Node_AssignDelegate.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>
#include <string>

// Calls and events of the widget classes a widget Blueprint uses (the user widget's animations, viewport, focus and
// input, the widget's render transform, tool tip and navigation, panels and their slots, the common widgets and the
// widget component), pasted in the editor's form and copied again.
namespace WidgetLibraryCalls
{
	// Full script paths, used both in the pasted text and as the owner of a row. Class names are
	// written without the U prefix, as FindObject expects them.
	const TCHAR* const UserWidget = TEXT("/Script/UMG.UserWidget");
	const TCHAR* const Widget = TEXT("/Script/UMG.Widget");
	const TCHAR* const PanelWidget = TEXT("/Script/UMG.PanelWidget");
	const TCHAR* const ContentWidget = TEXT("/Script/UMG.ContentWidget");
	const TCHAR* const CanvasPanelSlot = TEXT("/Script/UMG.CanvasPanelSlot");
	const TCHAR* const HorizontalBoxSlot = TEXT("/Script/UMG.HorizontalBoxSlot");
	const TCHAR* const ScrollBox = TEXT("/Script/UMG.ScrollBox");
	const TCHAR* const WidgetSwitcher = TEXT("/Script/UMG.WidgetSwitcher");
	const TCHAR* const EditableTextBox = TEXT("/Script/UMG.EditableTextBox");
	const TCHAR* const CheckBox = TEXT("/Script/UMG.CheckBox");
	const TCHAR* const WidgetComponent = TEXT("/Script/UMG.WidgetComponent");
	const TCHAR* const WidgetAnimation = TEXT("/Script/UMG.WidgetAnimation");
	const TCHAR* const FunctionLibrary = TEXT("/Script/UMG.UserWidgetFunctionLibrary");

	/** A row: the class, the function, the node's form (a pure or impure call, or an event the Blueprint implements) and the declared pins. */
	enum class EForm : uint8
	{
		// Has execution pins. Many getters belong here as well, since the form follows the
		// engine's declaration.
		Impure,
		// Has no execution pins and is evaluated when another node needs its result.
		Pure,
		// Pasted as an event node, not as a call. The function's parameters show up as outputs,
		// since the event receives them.
		Event,
	};

	struct FRow
	{
		// The class that declares the function, as a full script path.
		const TCHAR* Owner;
		const TCHAR* Function;
		// Picks the kind of head that is pasted, the node class that is expected, and how Pins is
		// read.
		EForm Form;
		// One pin to a line in declared order, without execution and self pins. An event's text
		// names only its parameters and goes through EventPins before it is compared; an event
		// without parameters has an empty text.
		const TCHAR* Pins;
	};

	/** The widget variables the Blueprint holds, by class name: the targets of the calls of classes the Blueprint is not. */
	const TPair<const TCHAR*, const TCHAR*> Variables[] = {
		{TEXT("Border"), TEXT("Frame")},
		{TEXT("CheckBox"), TEXT("Toggle")},
		{TEXT("ScrollBox"), TEXT("List")},
		{TEXT("WidgetSwitcher"), TEXT("Pages")},
		{TEXT("EditableText"), TEXT("Entry")},
		{TEXT("EditableTextBox"), TEXT("EntryBox")},
	};

	/** The name of a widget variable of that class, or null when none is. */
	const TCHAR* VariableOfClass(const UClass* Class)
	{
		// The first match in the order of Variables wins, and a variable of a derived class
		// counts. PanelWidget and ContentWidget both give "Frame", because a border is a content
		// widget and so also a panel, while CanvasPanelSlot matches none and gives null.
		for (const TPair<const TCHAR*, const TCHAR*>& Variable : Variables)
		{
			// IsChildOf is also true for the class itself, so CheckBox finds "Toggle".
			if (FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/UMG.%s"), Variable.Key))->IsChildOf(Class))
			{
				return Variable.Value;
			}
		}
		return nullptr;
	}
}

/** A widget Blueprint whose event graph starts empty, its root a canvas panel. */
class WidgetLibraryCallsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = Cast<UWidgetBlueprint>(MakeTestBlueprint(TEXT("/Game/Widgets/WBP_Menu"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
		// Catches both a Blueprint that was not made and one that is not a widget Blueprint, since
		// the cast gives null in either case. The lines below use the widget tree without a
		// further check.
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
		// The tree constructs the panel and becomes its owner, so the fixture's pointer is only a
		// shortcut for adding children.
		Root = Blueprint->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
		// Widgets become part of the Blueprint through the root, so it has to be set before
		// AddWidgetVariable hangs others under it.
		Blueprint->WidgetTree->RootWidget = Root;
	}

	// Must name the same path as SetUp, so that the next test can create its Blueprint there.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/Widgets/WBP_Menu")); }

	void EmptyGraph()
	{
		// Loops over a copy because DestroyNode takes the node out of the graph's own array, which
		// must not change while it is being walked.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
	}

	/** Adds a widget of the engine class of that name as a variable of the Blueprint. */
	void AddWidgetVariable(const TCHAR* ClassName, const TCHAR* Name)
	{
		UClass* WidgetClass = FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/UMG.%s"), ClassName));
		ASSERT_NE(WidgetClass, nullptr) << TCHAR_TO_UTF8(ClassName);
		// The widget goes under the canvas root, where the compile finds it and can give the class
		// a property of that name.
		Root->AddChild(Blueprint->WidgetTree->ConstructWidget<UWidget>(WidgetClass, Name));
		// The widget is built in code and not in the designer, so the Blueprint has to be told
		// about the new variable here.
		Blueprint->OnVariableAdded(Name);
	}

	FScopedTestProject Project;
	// Kept as a widget Blueprint because the fixture needs its widget tree, which a plain
	// Blueprint lacks.
	UWidgetBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	// Belongs to the widget tree and is gone with the package, so it must not be used after
	// TearDown.
	UCanvasPanel* Root = nullptr;
};

// Each row goes through two pastes. The first uses a head without pins, so the pins that are
// compared come from the engine's declaration; the second uses the copy of that node and must give
// the same records again.
TEST_F(WidgetLibraryCallsTest, PastedCallsAndEventsGetTheEnginesPinsAndCopyBackAsPasted)
{
	using namespace WidgetLibraryCalls;
	const TArray<FRow> Rows = {
		// Animations: an enumeration default by its value's name, float defaults as the header tool writes them, a handle given back.
		{UserWidget, TEXT("PlayAnimation"), EForm::Impure,
			TEXT("in InAnimation: object WidgetAnimation\nin StartAtTime: real/float = 0.000000\nin NumLoopsToPlay: int = 1\n")
			TEXT("in PlayMode: byte EUMGSequencePlayMode = Forward\nin PlaybackSpeed: real/float = 1.000000\nin bRestoreState: bool\nout ReturnValue: struct WidgetAnimationHandle")},
		{UserWidget, TEXT("IsAnimationPlayingForward"), EForm::Impure, TEXT("in InAnimation: object WidgetAnimation\nout ReturnValue: bool")},
		{UserWidget, TEXT("IsAnimationPlaying"), EForm::Pure, TEXT("in InAnimation: object WidgetAnimation\nout ReturnValue: bool")},
		{UserWidget, TEXT("BindToAnimationFinished"), EForm::Impure, TEXT("in Animation: object WidgetAnimation\nin Delegate: delegate")},
		// Viewport: an advanced pin named by metadata, a structure by value, a true default, a pure getter.
		{UserWidget, TEXT("AddToViewport"), EForm::Impure, TEXT("in ZOrder: int (advanced)")},
		{UserWidget, TEXT("SetPositionInViewport"), EForm::Impure, TEXT("in Position: struct Vector2D\nin bRemoveDPIScale: bool = true")},
		{UserWidget, TEXT("GetAnchorsInViewport"), EForm::Pure, TEXT("out ReturnValue: struct Anchors")},
		// Input the Blueprint listens for: the engine's input event enumeration and a delegate; an extension typed by its class pin.
		{UserWidget, TEXT("ListenForInputAction"), EForm::Impure,
			TEXT("in ActionName: name\nin EventType: byte EInputEvent\nin bConsume: bool\nin Callback: delegate")},
		{UserWidget, TEXT("GetExtension"), EForm::Pure, TEXT("in ExtensionType: class UserWidgetExtension\nout ReturnValue: object UserWidgetExtension")},
		// Events a widget Blueprint implements: none at all, a focus event, a pointer event by const reference, a const animation.
		{UserWidget, TEXT("OnInitialized"), EForm::Event, TEXT("")},
		{UserWidget, TEXT("OnFocusLost"), EForm::Event, TEXT("out InFocusEvent: struct FocusEvent")},
		{UserWidget, TEXT("OnMouseEnter"), EForm::Event, TEXT("out MyGeometry: struct Geometry\nout MouseEvent: struct PointerEvent &")},
		{UserWidget, TEXT("OnAnimationFinished"), EForm::Event, TEXT("out Animation: object WidgetAnimation")},
		// The widget: a render transform structure, a text by const reference, enumeration classes, a default of -1, a
		// navigation delegate, a const geometry given back, the owning local player.
		{Widget, TEXT("SetRenderTransform"), EForm::Impure, TEXT("in InTransform: struct WidgetTransform")},
		{Widget, TEXT("SetToolTipText"), EForm::Impure, TEXT("in InToolTipText: text &")},
		{Widget, TEXT("SetClipping"), EForm::Impure, TEXT("in InClipping: byte EWidgetClipping")},
		{Widget, TEXT("HasMouseCaptureByUser"), EForm::Pure, TEXT("in UserIndex: int\nin PointerIndex: int = -1\nout ReturnValue: bool")},
		{Widget, TEXT("SetNavigationRuleCustom"), EForm::Impure, TEXT("in Direction: byte EUINavigation\nin InCustomDelegate: delegate")},
		{Widget, TEXT("GetCachedGeometry"), EForm::Pure, TEXT("out ReturnValue: struct Geometry")},
		{Widget, TEXT("GetOwningLocalPlayer"), EForm::Pure, TEXT("out ReturnValue: object LocalPlayer")},
		// Panels and slots: children in an array, a slot given back, an anchor layout by const reference, a child size.
		{PanelWidget, TEXT("GetAllChildren"), EForm::Pure, TEXT("out ReturnValue: object Widget []")},
		{ContentWidget, TEXT("SetContent"), EForm::Impure, TEXT("in Content: object Widget\nout ReturnValue: object PanelSlot")},
		{CanvasPanelSlot, TEXT("SetLayout"), EForm::Impure, TEXT("in InLayoutData: struct AnchorData &")},
		{HorizontalBoxSlot, TEXT("SetSize"), EForm::Impure, TEXT("in InSize: struct SlateChildSize")},
		// The common widgets: an enumeration class default, a check box that is a content widget, a switcher.
		{ScrollBox, TEXT("ScrollWidgetIntoView"), EForm::Impure,
			TEXT("in WidgetToFind: object Widget\nin AnimateScroll: bool = true\nin ScrollDestination: byte EDescendantScrollDestination = IntoView\nin Padding: real/float = 0.000000")},
		{CheckBox, TEXT("SetClickMethod"), EForm::Impure, TEXT("in InClickMethod: byte EButtonClickMethod")},
		{WidgetSwitcher, TEXT("GetWidgetAtIndex"), EForm::Pure, TEXT("in Index: int\nout ReturnValue: object Widget")},
		{EditableTextBox, TEXT("SetForegroundColor"), EForm::Impure, TEXT("in color: struct LinearColor")},
		// The widget component, the animation asset and the deprecated sequence player conversion.
		{WidgetComponent, TEXT("SetTickMode"), EForm::Impure, TEXT("in InTickMode: byte ETickMode")},
		{WidgetComponent, TEXT("GetRenderTarget"), EForm::Pure, TEXT("out ReturnValue: object TextureRenderTarget2D")},
		{WidgetAnimation, TEXT("GetEndTime"), EForm::Pure, TEXT("out ReturnValue: real/float")},
		{FunctionLibrary, TEXT("Conv_UMGSequencePlayer"), EForm::Pure, TEXT("in WidgetAnimationHandle: struct WidgetAnimationHandle &\nout ReturnValue: object UMGSequencePlayer")},
	};
	// One counter serves calls and events, so each row's node gets a number of its own. The tenth
	// row, OnInitialized, becomes K2Node_Event_9.
	int32 Index = 0;
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s::%s"), Row.Owner, Row.Function)));
		// Each row starts from an empty graph, so nodes of earlier rows can neither clash with the
		// new one nor block an event already present.
		EmptyGraph();
		const FString Name = (Row.Form == EForm::Event ? TEXT("K2Node_Event_") : TEXT("K2Node_CallFunction_")) + FString::FromInt(Index++);
		// The head names only the owner and the function, and the block is closed right after it.
		// With no pin in the text, a wrong pin cannot be carried in by the row itself.
		const FString Head = Row.Form == EForm::Event ? NodeTextTest::EventHead(*Name, Row.Owner, Row.Function) : NodeTextTest::CallHead(*Name, Row.Owner, Row.Function, Row.Form == EForm::Pure);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Head + TEXT("End Object\n"));
		ASSERT_EQ(Pasted.Num(), 1) << "the block is a node";
		// Safe to take without a test for emptiness because the count was asserted to be one.
		UEdGraphNode* Node = *Pasted.CreateConstIterator();
		if (Row.Form == EForm::Event)
		{
			const UK2Node_Event* Event = Cast<UK2Node_Event>(Node);
			ASSERT_NE(Event, nullptr);
			// An event node can exist without a matching function, so finding the signature shows
			// that the owner really declares it.
			ASSERT_NE(Event->FindEventSignatureFunction(), nullptr) << "the class declares the event";
			EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(Node)), TCHAR_TO_UTF8(*NodeTextTest::EventPins(Row.Pins)));
		}
		else
		{
			const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node);
			ASSERT_NE(Call, nullptr);
			ASSERT_NE(Call->GetTargetFunction(), nullptr) << "the class declares the function";
			// The form was written into the pasted head, and this confirms it on the resulting
			// node. Names mislead here: IsAnimationPlaying is pure while IsAnimationPlayingForward
			// is not.
			EXPECT_EQ(Call->IsNodePure(), Row.Form == EForm::Pure) << "the engine declares it pure or not";
			EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(Node)), TCHAR_TO_UTF8(Row.Pins));
		}

		// The copy pastes again into the same node: every pin record comes back field for field.
		const FString Copied = NodeTextTest::ExportText({Node});
		// The copy was taken just before this, because Node is destroyed here and must not be used
		// afterwards. The graph has to be empty again since a Blueprint takes only one node for an
		// overridden event.
		EmptyGraph();
		const TSet<UEdGraphNode*> Again = NodeTextTest::Paste(Graph, Copied);
		ASSERT_EQ(Again.Num(), 1);
		// Compares the first copy with a copy of the node pasted from it. The row's own text has
		// no pins, so it could not serve for this comparison.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*PinRecords::DescribeDifferences(PinRecords::RecordsOf(Copied), PinRecords::RecordsOf(NodeTextTest::ExportText({*Again.CreateConstIterator()}))))), "");
	}
}

// These texts carry every pin field, where the table test starts from bare heads, so values set by
// hand can be checked. A field that is dropped, added or changed on the way through the graph
// shows up as a difference.
TEST_F(WidgetLibraryCallsTest, EnginesTextOfAnimationTooltipAndScrollCallsIsWrittenBackFieldByField)
{
	using namespace WidgetLibraryCalls;
	using namespace PinRecords;
	// The animation's class appears as a pin type here, not as the owner of the function.
	const FString AnimationClass = ClassPath(WidgetAnimation);
	// The self pin of a member function stays visible and names the class of its target; compare
	// the static library calls, whose self pin is hidden and filled with a default object.
	const FString UserWidgetTarget = EnginePin(TEXT("A0000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(UserWidget)), Target});
	// Two values differ from their declared defaults: PlayMode is PingPong against Forward, and
	// Padding is 4.000000 against 0.000000. The text holds both the value and the default for such
	// a pin, and the remaining defaults are left as declared.
	const struct
	{
		const TCHAR* Why;
		FString Text;
	} Cases[] = {
		{TEXT("Play Animation: its play mode holds the enumeration's value by name, its floats the header tool's defaults"),
			NodeTextTest::CallHead(TEXT("K2Node_CallFunction_0"), UserWidget, TEXT("PlayAnimation"), false)
				+ EnginePin(TEXT("A0000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("A0000000000000000000000000000002"), TEXT("then"), {Output, Exec}) + UserWidgetTarget
				+ EnginePin(TEXT("A0000000000000000000000000000004"), TEXT("InAnimation"), {Object, SubObject(*AnimationClass)})
				+ EnginePin(TEXT("A0000000000000000000000000000005"), TEXT("StartAtTime"), FFields{Real, Float} + Default(TEXT("0.000000")))
				+ EnginePin(TEXT("A0000000000000000000000000000006"), TEXT("NumLoopsToPlay"), FFields{Int} + Default(TEXT("1")))
				+ EnginePin(TEXT("A0000000000000000000000000000007"), TEXT("PlayMode"),
					FFields{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/UMG.EUMGSequencePlayMode'\""))}
						+ Default(TEXT("PingPong"), TEXT("Forward")))
				+ EnginePin(TEXT("A0000000000000000000000000000008"), TEXT("PlaybackSpeed"), FFields{Real, Float} + Default(TEXT("1.000000")))
				+ EnginePin(TEXT("A0000000000000000000000000000009"), TEXT("bRestoreState"), FFields{Bool} + Default(TEXT("false")))
				+ EnginePin(TEXT("A000000000000000000000000000000A"), TEXT("ReturnValue"),
					{Output, Struct, SubObject(*StructPath(TEXT("/Script/UMG.WidgetAnimationHandle")))})
				+ TEXT("End Object\n")},
		{TEXT("Set Tool Tip Text: a text by const reference takes no default of its own"),
			NodeTextTest::CallHead(TEXT("K2Node_CallFunction_1"), Widget, TEXT("SetToolTipText"), false)
				+ EnginePin(TEXT("B0000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("B0000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("B0000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(Widget)), Target})
				+ EnginePin(TEXT("B0000000000000000000000000000004"), TEXT("InToolTipText"),
					{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("text"))), Reference, Const, Ignored})
				+ TEXT("End Object\n")},
		{TEXT("Scroll Widget Into View: an enumeration class default and a float one"),
			NodeTextTest::CallHead(TEXT("K2Node_CallFunction_2"), ScrollBox, TEXT("ScrollWidgetIntoView"), false)
				+ EnginePin(TEXT("C0000000000000000000000000000001"), TEXT("execute"), {Exec})
				+ EnginePin(TEXT("C0000000000000000000000000000002"), TEXT("then"), {Output, Exec})
				+ EnginePin(TEXT("C0000000000000000000000000000003"), TEXT("self"), {Object, SubObject(*ClassPath(ScrollBox)), Target})
				+ EnginePin(TEXT("C0000000000000000000000000000004"), TEXT("WidgetToFind"), {Object, SubObject(*ClassPath(Widget))})
				+ EnginePin(TEXT("C0000000000000000000000000000005"), TEXT("AnimateScroll"), FFields{Bool} + Default(TEXT("true")))
				+ EnginePin(TEXT("C0000000000000000000000000000006"), TEXT("ScrollDestination"),
					FFields{Field(TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))), SubObject(TEXT("\"/Script/CoreUObject.Enum'/Script/Slate.EDescendantScrollDestination'\""))}
						+ Default(TEXT("IntoView")))
				+ EnginePin(TEXT("C0000000000000000000000000000007"), TEXT("Padding"), FFields{Real, Float} + Default(TEXT("4.000000"), TEXT("0.000000")))
				+ TEXT("End Object\n")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		// Without this the call from the previous case would still be in the graph during the next
		// paste.
		EmptyGraph();
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Case.Text);
		ASSERT_EQ(Pasted.Num(), 1) << "the block is a node";
		const FString Copied = NodeTextTest::ExportText({*Pasted.CreateConstIterator()});
		// The case's own text is the expectation, so it must list its pins with just the fields an
		// export writes.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Case.Text), RecordsOf(Copied)))), "");
	}
}

// Pastes a Construct event, an assign node and its handler, then checks that the dispatcher's
// signature is found, that the handler keeps its parameter, and that the whole compiles.
TEST_F(WidgetLibraryCallsTest, AHandlerAssignedToTheUserWidgetsVisibilityDispatcherTakesTheVisibilityAndCompiles)
{
	using namespace WidgetLibraryCalls;
	using NodeTextTest::PinLine;
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	const FString EndObject = TEXT("End Object\n");
	// The class compiled from a Blueprint is named after it with _C at the end, so WBP_Menu gives
	// WBP_Menu_C. The path must follow the one used in SetUp.
	const FString OwnClass = TEXT("/Script/UMG.WidgetBlueprintGeneratedClass'/Game/Widgets/WBP_Menu.WBP_Menu_C'");
	// An enumeration parameter is a byte pin with the enumeration as its subcategory object; the
	// same type is repeated in the handler's UserDefinedPin entry.
	const FString Visibility = TEXT("PinType.PinCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/UMG.ESlateVisibility'\"");
	// The two delegate pins name different functions. The assign node's input names the signature,
	// which is declared in the UMG package and not inside a class, while the handler's output
	// names the handler's own function in the Blueprint's class. They can be joined because both
	// take one visibility value.
	const FString Text = NodeTextTest::EventHead(TEXT("K2Node_Event_0"), UserWidget, TEXT("Construct"))
		+ PinLine(TEXT("E1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_AssignDelegate_0 E1000000000000000000000000000011"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AssignDelegate Name=\"K2Node_AssignDelegate_0\"\n")
		+ TEXT("   DelegateReference=(MemberName=\"OnVisibilityChanged\",bSelfContext=True)\n")
		+ PinLine(TEXT("E1000000000000000000000000000011"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 E1000000000000000000000000000001"))
		+ PinLine(TEXT("E1000000000000000000000000000012"), TEXT("then"), TEXT("EGPD_Output"), Exec)
		+ PinLine(TEXT("E1000000000000000000000000000013"), TEXT("self"), TEXT(""), TEXT("PinType.PinCategory=\"object\",PinType.PinSubCategoryObject=\"") + OwnClass + TEXT("\""))
		+ PinLine(TEXT("E1000000000000000000000000000014"), TEXT("Delegate"), TEXT(""),
			NodeTextTest::DelegateType(TEXT("/Script/CoreUObject.Package'/Script/UMG'"), TEXT("OnVisibilityChangedEvent__DelegateSignature")),
			TEXT("K2Node_CustomEvent_0 E1000000000000000000000000000021"))
		+ EndObject + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n")
		+ TEXT("   CustomFunctionName=\"OnVisibilityChanged_Event\"\n")
		+ PinLine(TEXT("E1000000000000000000000000000021"), TEXT("OutputDelegate"), TEXT("EGPD_Output"),
			NodeTextTest::DelegateType(OwnClass, TEXT("OnVisibilityChanged_Event")), TEXT("K2Node_AssignDelegate_0 E1000000000000000000000000000014"))
		+ PinLine(TEXT("E1000000000000000000000000000022"), TEXT("then"), TEXT("EGPD_Output"), Exec)
		+ PinLine(TEXT("E1000000000000000000000000000023"), TEXT("InVisibility"), TEXT("EGPD_Output"), Visibility)
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"InVisibility\",PinType=(PinCategory=\"byte\",PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/UMG.ESlateVisibility'\"),DesiredPinDirection=EGPD_Output)\n")
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 3) << "every block is a node";
	// Nodes are found by the names in the text, since the pasted set gives no order to rely on.
	// The cast gives null if the name belongs to another kind of node.
	const UK2Node_AssignDelegate* Assign = Cast<UK2Node_AssignDelegate>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_AssignDelegate_0")));
	const UK2Node_CustomEvent* Handler = Cast<UK2Node_CustomEvent>(NodeTextTest::FindNamed(Pasted, TEXT("K2Node_CustomEvent_0")));
	ASSERT_NE(Assign, nullptr);
	ASSERT_NE(Handler, nullptr);
	// The lookup includes inherited properties, so the dispatcher is found on the user widget
	// wherever in its parent classes it is declared. The field cast gives null if the property is
	// not a multicast delegate.
	const FMulticastDelegateProperty* Dispatcher = CastField<FMulticastDelegateProperty>(UUserWidget::StaticClass()->FindPropertyByName(TEXT("OnVisibilityChanged")));
	ASSERT_NE(Dispatcher, nullptr) << "the user widget declares the dispatcher";
	// Compares the function objects themselves, so a signature that merely has the same parameters
	// does not pass.
	EXPECT_EQ(Assign->GetDelegateSignature(), Dispatcher->SignatureFunction);
	// One execution link and one delegate link, each counted from both of its ends, make 4.
	EXPECT_EQ(NodeTextTest::LinkEnds(Pasted), 4) << "both links are kept";
	// The handler lists its delegate output ahead of the parameter, and that parameter is there
	// only because the UserDefinedPin entry declared it.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(Handler))), "out OutputDelegate: delegate\nout InVisibility: byte ESlateVisibility");
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// Finds the functions by reflection, so functions without a row in the table are placed too. The
// variables have to be added and compiled first, because the getters made later refer to them.
TEST_F(WidgetLibraryCallsTest, EveryCallableFunctionOfTheWidgetClassesIsPlacedAndTheBlueprintCompiles)
{
	using namespace WidgetLibraryCalls;
	using K2 = UEdGraphSchema_K2;
	for (const TPair<const TCHAR*, const TCHAR*>& Variable : Variables)
	{
		AddWidgetVariable(Variable.Key, Variable.Value);
	}
	// Adding variables changes the shape of the class, so the Blueprint is marked for a rebuild
	// before it is compiled.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	// Fatal on purpose: if the variables alone do not compile, the result for the calls below
	// would tell nothing about them.
	ASSERT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");

	// The calls run one after another from Construct, each on the Blueprint itself or on a widget variable of its class;
	// a call with an input by reference (which must be wired, in the engine too) or of a class no variable has is placed only.
	const TSet<UEdGraphNode*> Start = NodeTextTest::Paste(Graph, NodeTextTest::EventHead(TEXT("K2Node_Event_0"), UserWidget, TEXT("Construct")) + TEXT("End Object\n"));
	ASSERT_EQ(Start.Num(), 1);
	// The end of the execution chain, moved on to each call that is wired in.
	UEdGraphPin* Then = (*Start.CreateConstIterator())->FindPin(K2::PN_Then);
	ASSERT_NE(Then, nullptr);
	// Placed counts each function that gets a node, Run only those linked into the chain. A
	// function can be placed and then skipped by one of the conditions further down.
	int32 Placed = 0;
	int32 Run = 0;
	for (const TCHAR* Name : {TEXT("UserWidget"), TEXT("Widget"), TEXT("PanelWidget"), TEXT("ContentWidget"), TEXT("PanelSlot"), TEXT("CanvasPanel"),
			 TEXT("CanvasPanelSlot"), TEXT("HorizontalBoxSlot"), TEXT("VerticalBoxSlot"), TEXT("OverlaySlot"), TEXT("ScrollBoxSlot"), TEXT("ScrollBox"),
			 TEXT("WidgetSwitcher"), TEXT("Border"), TEXT("CheckBox"), TEXT("EditableText"), TEXT("EditableTextBox"), TEXT("WidgetComponent"),
			 TEXT("WidgetAnimation"), TEXT("UMGSequencePlayer"), TEXT("UserWidgetFunctionLibrary")})
	{
		const UClass* Class = FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/UMG.%s"), Name));
		ASSERT_NE(Class, nullptr) << TCHAR_TO_UTF8(Name);
		// The list names base classes as well as derived ones, so inherited functions are left out
		// here; otherwise those of Widget would be placed again for every class below it.
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// These classes also declare functions that are not callable, such as events, and
			// functions reserved for the engine's own nodes. Both are passed over and not counted.
			if (!It->HasAnyFunctionFlags(FUNC_BlueprintCallable) || It->HasMetaData(TEXT("BlueprintInternalUseOnly")))
			{
				continue;
			}
			SCOPED_TRACE(TCHAR_TO_UTF8(*It->GetPathName()));
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			// The function must be known before the pins are allocated, since they are built from
			// it.
			Call->SetFromFunction(*It);
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			ASSERT_NE(Call->GetTargetFunction(), nullptr);
			++Placed;
			const bool bTakesReference = Call->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Input && Pin->PinType.bIsReference; });
			UEdGraphPin* Execute = Call->FindPin(K2::PN_Execute);
			// Execute is null for pure calls, which cannot be chained. A deprecated function
			// brings a compiler note, which would break the expectation of an empty compile
			// result, and static functions have no widget as their target.
			if (It->HasAnyFunctionFlags(FUNC_Static) || bTakesReference || !Execute || It->HasMetaData(TEXT("DeprecatedFunction")))
			{
				continue;
			}
			// True when the Blueprint's parent is the class or derives from it, as for UserWidget
			// and Widget. The self pin may then stay unwired, since it stands for the Blueprint
			// itself.
			const bool bOnSelf = Blueprint->ParentClass->IsChildOf(Class);
			// For PanelWidget this gives "Frame", the border variable; for the slot classes it
			// gives null and the call stays unwired.
			const TCHAR* Holder = bOnSelf ? nullptr : VariableOfClass(Class);
			if (!bOnSelf && !Holder)
			{
				continue;
			}
			if (Holder)
			{
				UK2Node_VariableGet* Getter = AddEmptyTestNode<UK2Node_VariableGet>(Graph);
				// The variable is set before the pins are allocated, because the getter names its
				// output pin after the variable. That is why the pin can be found with Holder two
				// lines further on.
				Getter->VariableReference.SetSelfMember(Holder);
				Getter->CreateNewGuid();
				Getter->AllocateDefaultPins();
				Getter->FindPinChecked(Holder)->MakeLinkTo(Call->FindPinChecked(K2::PN_Self));
			}
			// Links the current end of the chain first and only then moves Then to the new call,
			// so that the calls run in the order they were placed.
			Then->MakeLinkTo(Execute);
			Then = Call->FindPinChecked(K2::PN_Then);
			++Run;
		}
	}
	// This and the next number are lower limits. They keep the test from passing when the walk
	// finds few functions or the conditions above skip nearly all of them.
	EXPECT_GT(Placed, 280) << "the widget classes' Blueprint-callable functions";
	EXPECT_GT(Run, 130) << "the impure calls on the Blueprint and its widgets";
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// The node that creates a widget is not a function call, so its block is written out here without
// the help of CallHead, and its class and owning player pins are checked along with its title.
TEST_F(WidgetLibraryCallsTest, EnginesCreateWidgetTextKeepsItsOwningPlayerToolTipAndTitle)
{
	using namespace WidgetLibraryCalls;
	using namespace PinRecords;
	// The owning player's tool tip is the node's own (its type, its label and what it is for), so the text carries it.
	const TCHAR* const OwningPlayerToolTip = TEXT("Player Controller Object Reference Owning Player\\nThe player that \\'owns\\' the widget.");
	// The tool tip is stored in its escaped form: after C++ reads the literal, a backslash and an
	// n remain for the line break, and a backslash stays before each apostrophe. The Class pin has
	// no default, which the title check at the end depends on.
	const FString Text = FString(TEXT("Begin Object Class=/Script/UMGEditor.K2Node_CreateWidget Name=\"K2Node_CreateWidget_0\"\n   NodeGuid=0123456789ABCDEF0123456789ABCDEF\n"))
		+ EnginePin(TEXT("D0000000000000000000000000000001"), TEXT("execute"), {Exec})
		+ EnginePin(TEXT("D0000000000000000000000000000002"), TEXT("then"), {Output, Exec})
		+ EnginePin(TEXT("D0000000000000000000000000000003"), TEXT("Class"), {Field(TEXT("PinType.PinCategory"), Quoted(TEXT("class"))), SubObject(*ClassPath(UserWidget))})
		+ EnginePin(TEXT("D0000000000000000000000000000004"), TEXT("ReturnValue"), {Output, Object, SubObject(*ClassPath(UserWidget))})
		+ EnginePin(TEXT("D0000000000000000000000000000005"), TEXT("OwningPlayer"),
			{Field(TEXT("PinToolTip"), Quoted(OwningPlayerToolTip)), Object, SubObject(*ClassPath(TEXT("/Script/Engine.PlayerController")))})
		+ TEXT("End Object\n");
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 1) << "the block is a node";
	// Kept for both the export and the title, which is read from the live node and is not part of
	// the copied text.
	UEdGraphNode* Node = *Pasted.CreateConstIterator();
	const FString Copied = NodeTextTest::ExportText({Node});
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Text), RecordsOf(Copied)))), "");
	// Searches the exported text for the exact tool tip field. The search is told to respect case,
	// since FString's Contains ignores it by default.
	EXPECT_TRUE(Copied.Contains(FString::Printf(TEXT("PinToolTip=\"%s\""), OwningPlayerToolTip), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Copied);
	// The title is built from the chosen class; with the Class pin left empty it shows NONE in its
	// place.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), "Construct NONE") << "no class chosen yet";
}
