/*
 * Builds Blueprints in memory, compiles them and compares the compiler's log and the resulting
 * status with exact expected values. Most tests share one path: a table row edits a newly made
 * actor Blueprint through a callback, CompileBlueprint fills a FCompilerResultsLog, and
 * ListMessages flattens that log into one string. The helpers in the anonymous namespaces add and
 * wire nodes, and RunFromEvent is central among them, because a node that nothing runs or reads is
 * usually pruned before it is checked. Asset and node names end up in the expected text, so a
 * row's position or a node's name cannot change alone. The other tests look at the generated
 * class, the skeleton class, pasted node text, and saved and reloaded assets.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimGraphNode_TransitionResult.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationStateGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTransitionGraph.h"
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "Components/TextBlock.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Actor.h"
#include "Components/StaticMeshComponent.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Composite.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_GenericToText.h"
#include "K2Node_GetNumEnumEntries.h"
#include "K2Node_InputKey.h"
#include "K2Node_GenericCreateObject.h"
#include "K2Node_Copy.h"
#include "K2Node_EaseFunction.h"
#include "K2Node_ForEachElementInEnum.h"
#include "K2Node_Knot.h"
#include "K2Node_MakeArray.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_PromotableOperator.h"
#include "K2Node_SetFieldsInStruct.h"
#include "K2Node_Tunnel.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSetRef.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>

/** A node that reports itself as slow, standing in for the engine's sources of performance warnings. */
class UCompilerTestSlowNode : public UK2Node
{
	// This macro and the IMPLEMENT_CORE_INTRINSIC_CLASS line after the class belong together: they
	// register the type with the reflection system by hand, without generated header code. The
	// class needs that registration before a graph can create a node of it or the compiler can ask
	// for its class name.
	DECLARE_CLASS_INTRINSIC(UCompilerTestSlowNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UCompilerTestSlowNode() = default;
	// The exec input is what lets RunFromEvent wire the node to an event. Without it the node
	// could not be run, and the performance warning would have to come from a node the compiler
	// treats as a special case.
	void AllocateDefaultPins() override { CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute); }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(TEXT("Slow Node")); }
	// The log replaces the @@ with a token for the node passed after the text, so the line is read
	// back as "Slow Node  runs on every frame", with one space from the token and one from the
	// text. The severity is the point of the node: the test expects it to leave the status at
	// BS_UpToDate.
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override
	{
		MessageLog.Message(EMessageSeverity::PerformanceWarning, TEXT("@@ runs on every frame"), this);
	}
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UCompilerTestSlowNode, UK2Node, {})

/** An impure node with a value input and no exec pin: nothing can run it. */
class UCompilerTestValueNode : public UK2Node
{
	// Registered like the slow node above. The class name also reaches the log: the pruning
	// warning ends in "implementation in Compiler Test Value Node", so renaming the class changes
	// the expected text.
	DECLARE_CLASS_INTRINSIC(UCompilerTestValueNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UCompilerTestValueNode() = default;
	// The node does not override purity, so the compiler takes it as impure, and with no exec pin
	// it cannot tell what would run it. The pin's name matters to the test that links a function's
	// Count input to "Value" to keep the node alive past the first pruning.
	void AllocateDefaultPins() override { CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Int, TEXT("Value")); }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(TEXT("Value Node")); }
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UCompilerTestValueNode, UK2Node, {})

/** An impure node with only an exec output: the compile starts a chain from it, though it is no event. */
class UCompilerTestStartNode : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UCompilerTestStartNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UCompilerTestStartNode() = default;
	// With no inputs at all the node counts as a place to start from while the graph is expanded,
	// but not when its function is compiled. What hangs on this pin therefore survives the first
	// pruning and is gone at the second, which two tests use to tell the two stages apart.
	void AllocateDefaultPins() override { CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then); }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(TEXT("Start Node")); }
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UCompilerTestStartNode, UK2Node, {})

/** An impure node with an exec output and a value output, and no inputs: an entry point only until its graph is expanded. */
class UCompilerTestFlagNode : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UCompilerTestFlagNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UCompilerTestFlagNode() = default;
	void AllocateDefaultPins() override
	{
		// Both outputs are needed. The exec output makes the node look like the start of a chain
		// during expansion, and the boolean gives a running call something to read, so that
		// pruning the node later leaves a reader without its value and raises the warning.
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Boolean, TEXT("Flag"));
	}
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(TEXT("Flag Node")); }
};

IMPLEMENT_CORE_INTRINSIC_CLASS(UCompilerTestFlagNode, UK2Node, {})

namespace
{
	// FindObject only finds classes already in memory and loads nothing, so the editor modules
	// have to be loaded first, as the fixture's SetUp does. A wrong class path or function name
	// gives null, which callers here hand straight on to the node.
	UFunction* FindNativeFunction(const TCHAR* ClassPath, const TCHAR* Name)
	{
		const UClass* Owner = FindObject<UClass>(nullptr, ClassPath);
		return Owner ? Owner->FindFunctionByName(Name) : nullptr;
	}

	// The function has to be set before the pins are allocated, since the pins are made from its
	// parameters. The same order, reference first and pins second, is kept by the other helpers
	// that start from AddEmptyTestNode. The new node is linked to nothing, so it is pruned unless
	// the caller runs it or has something read it.
	UK2Node_CallFunction* AddCall(UEdGraph* Graph, const UFunction* Function)
	{
		UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
		Call->SetFromFunction(Function);
		Call->CreateNewGuid();
		Call->AllocateDefaultPins();
		return Call;
	}

	// A handy node for tests that need something ordinary to run: it has an exec input and output,
	// and an InString input that can hold a value or a link.
	UK2Node_CallFunction* AddPrintString(UEdGraph* Graph)
	{
		return AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString")));
	}

	// The variable is named, not looked up here, so a getter of a variable the Blueprint lacks can
	// be made on purpose. Callers that go on to use the getter's value pin add the variable first,
	// because the pin is built from it.
	UK2Node_VariableGet* AddGetter(UEdGraph* Graph, FName VariableName)
	{
		UK2Node_VariableGet* Getter = AddEmptyTestNode<UK2Node_VariableGet>(Graph);
		Getter->VariableReference.SetSelfMember(VariableName);
		Getter->CreateNewGuid();
		Getter->AllocateDefaultPins();
		return Getter;
	}

	// The graph comes with its entry node, which callers fetch with FindTestNode, and its function
	// is in the skeleton class at once, which lets them make a call of it before any full compile.
	// The true marks the graph as created by the user, and the null says that no existing function
	// gives it a signature.
	UEdGraph* AddFunctionGraph(UBlueprint* Blueprint, const TCHAR* Name)
	{
		UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Graph, true, nullptr);
		return Graph;
	}

	/** An instance of the engine's For Each Loop macro, its array of no type yet. */
	UK2Node_MacroInstance* AddForEachLoop(UEdGraph* Graph)
	{
		UBlueprint* Macros = LoadObject<UBlueprint>(nullptr, TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"));
		// A missing library and a library without the macro end the same way, in a null pointer.
		// The instance is then given no macro graph, and callers that look for its Array or exec
		// pin are the ones to notice.
		const TObjectPtr<UEdGraph>* ForEachLoop = Macros ? Macros->MacroGraphs.FindByPredicate([](const UEdGraph* Macro) { return Macro->GetName() == TEXT("ForEachLoop"); })
														 : nullptr;
		UK2Node_MacroInstance* Instance = AddEmptyTestNode<UK2Node_MacroInstance>(Graph);
		// Set before the pins are allocated: a macro instance takes its pins from the tunnels of
		// the macro graph it points at.
		Instance->SetMacroGraph(ForEachLoop ? ForEachLoop->Get() : nullptr);
		Instance->AllocateDefaultPins();
		return Instance;
	}

	// The event is the root that makes other nodes count as run. Its name becomes the name of a
	// function of the class, so two events, or an event and a function graph, that share a name
	// are a compile error, which one of the rows below provokes.
	UK2Node_CustomEvent* AddCustomEvent(UEdGraph* Graph, const TCHAR* Name)
	{
		UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph);
		Event->CustomFunctionName = Name;
		return Event;
	}

	/** Runs Node from a custom event of its own: the compile keeps only what runs and what that reads. */
	template <typename T>
	T* RunFromEvent(UEdGraph* Graph, T* Node)
	{
		// The name is taken from the node count before the event is added. With four nodes in the
		// graph, Node among them, the event is Run4; the graph then has five, so a later node and
		// its event give Run6. Since adding nodes only raises the count, several calls on one
		// graph give different names, which keeps the duplicate function name error out of the
		// log.
		UK2Node_CustomEvent* Event = AddCustomEvent(Graph, *FString::Printf(TEXT("Run%d"), Graph->Nodes.Num()));
		// The node's exec input, whatever it is named ("execute", a loop macro's "Exec").
		UEdGraphPin* const* Input = Node->Pins.FindByPredicate(
			[](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Input && Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Exec; });
		// FindByPredicate gives null for a node without an exec input, such as a pure call, and
		// the next line would dereference it. The check stops the program there, as this is a
		// mistake in the test and not a result to report.
		check(Input);
		// MakeLinkTo records the link on both pins without asking the schema whether it is
		// allowed. The tests depend on that: it is how links between unfit types, or more links
		// than a pin may hold, get into a graph at all.
		Event->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(*Input);
		return Node;
	}

	template <typename T>
	T* SpawnState(UEdGraph* Machine)
	{
		// A state machine graph takes its nodes through this schema action, which is given a
		// template object and puts it in the graph. The outer of the template is the machine graph
		// itself, the position is the origin, and the false asks for the new node not to be
		// selected.
		return FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<T>(Machine, NewObject<T>(Machine), FVector2D(0, 0), false);
	}

	/** The messages of a log, one a line, each after its severity ("Error: ..."), for exact comparison. */
	std::string ListMessages(const FCompilerResultsLog& Log)
	{
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			// Any severity outside the three named ones falls through to "Info". The order of the
			// checks does not matter, as a message has one severity, but the words do: they are
			// the prefixes the expected strings are written with.
			const TCHAR* Severity = Message->GetSeverity() == EMessageSeverity::Error ? TEXT("Error")
				: Message->GetSeverity() == EMessageSeverity::Warning				  ? TEXT("Warning")
				: Message->GetSeverity() == EMessageSeverity::PerformanceWarning	  ? TEXT("PerformanceWarning")
																					  : TEXT("Info");
			Lines.Add(FString::Printf(TEXT("%s: %s"), Severity, *Message->ToText().ToString()));
		}
		// A std::string is returned because comparing FStrings ignores case, while the messages
		// must match to the letter. One message can itself hold a line break, as in "Could not
		// find a function ...\nMake sure ...", so the number of lines is not the number of
		// messages. An empty log gives an empty string, which the tables write as "".
		return std::string(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT("\n"))));
	}

	// Meant for the text of a failed expectation, not for comparison: it gives the severity as its
	// enum number and ends each message with a line break.
	FString DescribeMessages(const FCompilerResultsLog& Log)
	{
		FString Text;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			Text += FString::Printf(TEXT("[%d] %s\n"), static_cast<int32>(Message->GetSeverity()), *Message->ToText().ToString());
		}
		return Text;
	}
}

class BlueprintCompilerTest : public testing::Test
{
protected:
	// Runs after the fixture object, and so Project, has been constructed and before the test's
	// body. The helpers find engine classes by path among those already loaded, so this has to
	// come before any of them is used.
	void SetUp() override { LoadEditorModules(); }

	// The name is part of what the tests compare. BP_Case2 becomes the asset
	// /Game/Compiler/BP_Case2.BP_Case2, its class adds _C, and messages quote either the class
	// name or that whole path. Reusing a name within one test would make two Blueprints compete
	// for one package.
	UBlueprint* MakeActorBlueprint(const TCHAR* Name)
	{
		return MakeTestBlueprint(*(FString(TEXT("/Game/Compiler/")) + Name), AActor::StaticClass());
	}

	// As a member of the fixture it is built anew for every TEST_F and lives until that test's
	// body has ended, so the assets and saved files of one test are made within the project of
	// that test.
	FScopedTestProject Project;
};

// Each row breaks one thing and states both the whole log and the final status. The status is
// checked apart from the text because they do not follow from each other: an error gives BS_Error,
// a plain warning gives BS_UpToDateWithWarnings, and a performance warning leaves BS_UpToDate
// although the log is not empty.
TEST_F(BlueprintCompilerTest, BrokenGraphsGiveMessagesThatNameTheNodeAtFault)
{
	struct FCase
	{
		// Shown by SCOPED_TRACE when an expectation fails, so it is the only thing that tells one
		// row from another in the output.
		const char* Reason;
		// Gets the new Blueprint and its event graph. It only edits them; compiling is left to the
		// loop below the table, so that each row is compiled in the same way.
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		/** The messages, one a line, each after its severity. */
		const char* Messages;
		EBlueprintStatus Status;
	};
	// The position of a row is part of its expected text, because the loop names the Blueprints
	// BP_Case0, BP_Case1 and so on. The rows that quote BP_Case1, BP_Case2, BP_Case8 and BP_Case9
	// must stay at those positions, or have their messages changed with them; a new row is easiest
	// to add at the end.
	const FCase Cases[] = {
		{"a call of a function that does not exist, which has no pins: kept with a warning as its function is compiled",
			[](UBlueprint*, UEdGraph* Graph) {
				// The event is not wired to the call; it is there so that the event graph has an
				// event. Without one the graph's function is dropped before its nodes are
				// validated, and the log would be empty, as
				// EventGraphsWithoutAnEventAreDroppedBeforeTheirNodesAreValidated shows.
				AddCustomEvent(Graph, TEXT("Run"));
				UK2Node_CallFunction* Call = AddTestNode<UK2Node_CallFunction>(Graph);
				// The reference is set after AddTestNode has made the node, so no pins are built
				// from it. That leaves an impure node without an exec pin, which pruning keeps
				// with a warning, and so its validation is reached although nothing runs it.
				Call->FunctionReference.SetExternalMember(TEXT("NoSuchFunction"), FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary")));
			},
			"Error: Could not find a function named \"NoSuchFunction\" in 'KismetSystemLibrary'.\nMake sure 'KismetSystemLibrary' has been compiled for  No Such Function\n"
			"Warning: Node  No Such Function . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify IsNodePure "
			"implementation in K2Node Call Function.",
			BS_Error},
		{"a call of the Blueprint's own function after its graph was deleted",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Helper = AddFunctionGraph(Blueprint, TEXT("Helper"));
				// The skeleton class already has Helper, so the call gets its pins from a real
				// function. It must be made before the graph is removed, as the row wants a call
				// that was good once and has lost its target since.
				RunFromEvent(Graph, AddCall(Graph, Blueprint->SkeletonGeneratedClass->FindFunctionByName(TEXT("Helper"))));
				FBlueprintEditorUtils::RemoveGraph(Blueprint, Helper);
			},
			"Error: Could not find a function named \"Helper\" in 'BP_Case1_C'.\nMake sure 'BP_Case1_C' has been compiled for  Helper",
			BS_Error},
		{"a setter of a variable the Blueprint does not have",
			[](UBlueprint*, UEdGraph* Graph) {
				// The variable does not exist when the pins are made, and only a warning results.
				// A setter that does hold a value pin for a missing variable, such as the pasted
				// Stamina setter in a later test, gives an error for that pin's property as well.
				UK2Node_VariableSet* Setter = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
				Setter->VariableReference.SetSelfMember(TEXT("Missing"));
				Setter->AllocateDefaultPins();
				RunFromEvent(Graph, Setter);
			},
			"Warning: Could not find a variable named \"Missing\" in '/Game/Compiler/BP_Case2.BP_Case2_C'.\nMake sure '/Game/Compiler/BP_Case2.BP_Case2_C' has been compiled "
			"for  Set Missing",
			BS_UpToDateWithWarnings},
		{"a component function called without a target, from an actor",
			[](UBlueprint*, UEdGraph* Graph) { RunFromEvent(Graph, AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.SceneComponent"), TEXT("K2_SetWorldLocation")))); },
			"Error: This blueprint (self) is not a SceneComponent, therefore ' Target ' must have a connection.",
			BS_Error},
		{"an array passed by reference left unlinked",
			[](UBlueprint*, UEdGraph* Graph) { RunFromEvent(Graph, AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetArrayLibrary"), TEXT("Array_Add")))); },
			"Error: The current value of the ' Target Array ' pin is invalid: Array inputs (like 'Target Array') must have an input wired into them (try connecting a MakeArray node).",
			BS_Error},
		{"a macro instance whose macro graph was deleted",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Macro = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Twice"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
				FBlueprintEditorUtils::AddMacroGraph(Blueprint, Macro, true, nullptr);
				UK2Node_MacroInstance* Instance = AddEmptyTestNode<UK2Node_MacroInstance>(Graph);
				Instance->SetMacroGraph(Macro);
				Instance->AllocateDefaultPins();
				// Deleting the macro last leaves an instance that has its pins but points at a
				// graph the Blueprint no longer holds. No event runs the instance, and still the
				// error is expected, because macros are expanded before the graph is pruned.
				FBlueprintEditorUtils::RemoveGraph(Blueprint, Macro);
			},
			"Error: Macro node  Twice  is pointing at an invalid macro graph.", BS_Error},
		{"a loop over an array of a type nothing tells, whose macro here passes the array to no node: its expansion leaves no wildcard",
			[](UBlueprint*, UEdGraph* Graph) { RunFromEvent(Graph, AddForEachLoop(Graph)); }, "", BS_UpToDate},
		{"a custom event named like a function",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// The graph and the event would each compile to a function called Jump. The
				// message points at the second one met, here the event.
				AddFunctionGraph(Blueprint, TEXT("Jump"));
				AddCustomEvent(Graph, TEXT("Jump"));
			},
			"Error: Found more than one function with the same name Jump; second occurance at  Jump", BS_Error},
		{"two variables of one name",
			[](UBlueprint* Blueprint, UEdGraph*) {
				FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(UEdGraphSchema_K2::PC_Int));
				Blueprint->NewVariables.Add(Blueprint->NewVariables.Last());
			},
			"Error: Internal Compiler Error: Tried to create a property Health in scope BP_Case8_C, but another object (IntProperty "
			"/Game/Compiler/BP_Case8.BP_Case8_C:Health) already exists there.", BS_Error},
		{"a variable named like a component",
			[](UBlueprint* Blueprint, UEdGraph*) {
				FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Mesh"), MakeTestPinType(UEdGraphSchema_K2::PC_Int));
				// The component is added as a construction script node, which the compiler turns
				// into a property of the class named after the node. The variable's property is
				// made first, which is why the message names the IntProperty as the object already
				// there.
				Blueprint->SimpleConstructionScript->AddNode(Blueprint->SimpleConstructionScript->CreateNode(UStaticMeshComponent::StaticClass(), TEXT("Mesh")));
			},
			"Error: Internal Compiler Error: Tried to create a property Mesh in scope BP_Case9_C, but another object (IntProperty "
			"/Game/Compiler/BP_Case9.BP_Case9_C:Mesh) already exists there.", BS_Error},
		{"a function named like a variable",
			[](UBlueprint* Blueprint, UEdGraph*) {
				FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Dash"), MakeTestPinType(UEdGraphSchema_K2::PC_Int));
				AddFunctionGraph(Blueprint, TEXT("Dash"));
			},
			"Error: Name collision - function and property have the same name - 'Dash'.  Dash", BS_Error},
		{"an event overriding a function the parent class does not have",
			[](UBlueprint*, UEdGraph* Graph) {
				UK2Node_Event* Event = AddEmptyTestNode<UK2Node_Event>(Graph);
				Event->EventReference.SetExternalMember(TEXT("ReceiveNothing"), AActor::StaticClass());
				// Marks the event as overriding a function of a parent class instead of defining
				// one. The compiler then looks for ReceiveNothing in the parent, finds none, and
				// reports the event as missing.
				Event->bOverrideFunction = true;
				Event->AllocateDefaultPins();
			},
			"Error: Missing Event 'ReceiveNothing' for  Event Receive Nothing", BS_Error},
		{"a link held by a pin the node no longer has",
			[](UBlueprint*, UEdGraph* Graph) {
				// The call has to run for its pins to be checked; a later row makes the same link
				// on a call that nothing runs and expects an empty log.
				UEdGraphPin* Then = RunFromEvent(Graph, AddPrintString(Graph))->FindPin(UEdGraphSchema_K2::PN_Then);
				Then->MakeLinkTo(AddPrintString(Graph)->FindPin(UEdGraphSchema_K2::PN_Execute));
				// Flagged only after the link is made, giving the state of a node whose function
				// has lost a pin: the pin is kept because something still hangs on it. The message
				// shows the pin as "<Unnamed>", as an exec pin called "then" has no title to show.
				Then->bOrphanedPin = true;
			},
			"Error: In use pin  <Unnamed>  no longer exists on node  Print String . Please refresh node or break links to remove pin.", BS_Error},
		{"a link held by a pin a macro instance no longer has, though nothing runs it: macros are checked as they are expanded, before pruning",
			[](UBlueprint*, UEdGraph* Graph) {
				// Unlike the row before, no event is involved. Macro instances are validated while
				// they are expanded, ahead of pruning, so the orphaned pin is reported all the
				// same.
				UK2Node_MacroInstance* Instance = AddForEachLoop(Graph);
				UEdGraphPin* Array = Instance->FindPin(TEXT("Array"));
				// Not_PreBool returns a boolean and the pin expects an array, yet the expected log
				// has nothing about their types: only the orphaned pin is reported.
				AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool")))->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Array);
				Array->bOrphanedPin = true;
			},
			"Error: In use pin  Array  no longer exists on node  For Each Loop . Please refresh node or break links to remove pin.", BS_Error},
		{"a value held by an input the node no longer has warns",
			[](UBlueprint*, UEdGraph* Graph) {
				UEdGraphPin* Text = RunFromEvent(Graph, AddPrintString(Graph))->FindPin(TEXT("InString"));
				// The value has to differ from the pin's own default. An orphaned input is worth a
				// warning only because it holds something the user set, and here there is no link
				// that would turn it into an error.
				Text->DefaultValue = TEXT("Hi");
				Text->bOrphanedPin = true;
			},
			"Warning: Input pin  In String  specifying non-default value no longer exists on node  Print String . Please refresh node or reset pin to default value to "
			"remove pin.",
			BS_UpToDateWithWarnings},
		{"a link held by a pin the node no longer has, on a node nothing runs, is left out",
			[](UBlueprint*, UEdGraph* Graph) {
				UEdGraphPin* Then = AddPrintString(Graph)->FindPin(UEdGraphSchema_K2::PN_Then);
				Then->MakeLinkTo(AddPrintString(Graph)->FindPin(UEdGraphSchema_K2::PN_Execute));
				Then->bOrphanedPin = true;
			},
			"", BS_UpToDate},
		{"a link between types the schema does not connect",
			[](UBlueprint*, UEdGraph* Graph) {
				// The chain runs from a vector, through Not, into the call that runs. Hide reads
				// Not and Not reads Location, so all three survive pruning and the bad link in the
				// middle is seen. It is reported twice, once from each end, with the pins and the
				// types swapped in the second message.
				UK2Node_CallFunction* Location = AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("K2_GetActorLocation")));
				UK2Node_CallFunction* Not = AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool")));
				UK2Node_CallFunction* Hide = RunFromEvent(Graph, AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("SetActorHiddenInGame"))));
				Location->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Not->FindPin(TEXT("A")));
				Not->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Hide->FindPin(TEXT("bNewHidden")));
			},
			"Error: Can't connect pins  Return Value  and  A : Vector Structure is not compatible with Boolean.\n"
			"Error: Can't connect pins  A  and  Return Value : Boolean is not compatible with Vector Structure.",
			BS_Error},
		{"a value input holding two links, and an exec output wired to two nodes",
			[](UBlueprint*, UEdGraph* Graph) {
				UK2Node_CallFunction* Hide = RunFromEvent(Graph, AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("SetActorHiddenInGame"))));
				// Two rounds leave two links on bNewHidden and two on the exec output. A value
				// input may hold one link and an exec output may lead to one node, so each pin
				// gives one error. The other ends stay within the rules: each Not is read once and
				// each Print String is run once.
				for (int32 Index = 0; Index < 2; ++Index)
				{
					AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool")))
						->FindPin(UEdGraphSchema_K2::PN_ReturnValue)
						->MakeLinkTo(Hide->FindPin(TEXT("bNewHidden")));
					Hide->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(AddPrintString(Graph)->FindPin(UEdGraphSchema_K2::PN_Execute));
				}
			},
			"Error: Exec output pin  <Unnamed>  cannot have more than one connection\n"
			"Error: Input pin  New Hidden  cannot have more than one connection",
			BS_Error},
		{"a call of a deprecated function warns",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Old = AddFunctionGraph(Blueprint, TEXT("OldWay"));
				UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Old);
				// The flag and its text are kept on the entry node and reach the function when the
				// class is built. The warning puts a fixed sentence in front of the text: "Usage
				// of 'OldWay' has been deprecated. " followed by "Use NewWay.".
				Entry->MetaData.bIsDeprecated = true;
				Entry->MetaData.DeprecationMessage = TEXT("Use NewWay.");
				// Editing the entry node directly tells the Blueprint nothing. This rebuilds the
				// skeleton class, so that the function looked up on the next line is the one that
				// carries the deprecation.
				FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
				RunFromEvent(Graph, AddCall(Graph, Blueprint->SkeletonGeneratedClass->FindFunctionByName(TEXT("OldWay"))));
			},
			"Warning: Old Way : Usage of 'OldWay' has been deprecated. Use NewWay.", BS_UpToDateWithWarnings},
		{"a function graph with a second entry node",
			[](UBlueprint* Blueprint, UEdGraph*) {
				UEdGraph* Jump = AddFunctionGraph(Blueprint, TEXT("Jump"));
				UK2Node_FunctionEntry* Second = AddTestNode<UK2Node_FunctionEntry>(Jump);
				// The second entry gets the reference of the first, so that both read as Jump in
				// the message. What is at fault is then the number of entry nodes alone, not an
				// entry without a function.
				Second->FunctionReference = FindTestNode<UK2Node_FunctionEntry>(Jump)->FunctionReference;
			},
			"Error: Expected only one function entry node in graph  Jump , but found both  Jump  and  Jump", BS_Error},
		{"a performance warning is neither an error nor a warning",
			[](UBlueprint*, UEdGraph* Graph) { RunFromEvent(Graph, AddTestNode<UCompilerTestSlowNode>(Graph)); },
			"PerformanceWarning: Slow Node  runs on every frame", BS_UpToDate},
		{"a broken node that is disabled is left out",
			[](UBlueprint*, UEdGraph* Graph) { AddGetter(Graph, TEXT("Missing"))->SetEnabledState(ENodeEnabledState::Disabled); }, "", BS_UpToDate},
		{"an exec input that nothing reaches is no fault of the compiler", [](UBlueprint*, UEdGraph* Graph) { AddPrintString(Graph); },
			"", BS_UpToDate},
		// The engine prunes a graph before it validates it: what nothing runs, and values nothing that runs reads, are not checked.
		{"a broken call nothing runs is left out",
			[](UBlueprint*, UEdGraph* Graph) { AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetArrayLibrary"), TEXT("Array_Add"))); },
			"", BS_UpToDate},
		{"a getter of a missing variable that nothing reads is left out", [](UBlueprint*, UEdGraph* Graph) { AddGetter(Graph, TEXT("Missing")); },
			"", BS_UpToDate},
		{"a bad link between values that nothing that runs reads is left out",
			[](UBlueprint*, UEdGraph* Graph) {
				// The same vector to boolean link as in the earlier row, but here nothing reads
				// Not. The Print String that does run gives the graph an event, so the graph is
				// compiled and the log is empty because of the pruning and not because the graph
				// was dropped.
				UK2Node_CallFunction* Location = AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("K2_GetActorLocation")));
				UK2Node_CallFunction* Not = AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool")));
				Location->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Not->FindPin(TEXT("A")));
				RunFromEvent(Graph, AddPrintString(Graph));
			},
			"", BS_UpToDate},
		{"a broken call whose exec chain starts nowhere is left out with its chain",
			[](UBlueprint*, UEdGraph* Graph) {
				// First has no link on its exec input, so it is not run, and neither is what
				// follows it. Array_Add with its array unlinked is an error in an earlier row;
				// here it goes out together with the chain.
				UK2Node_CallFunction* First = AddPrintString(Graph);
				UK2Node_CallFunction* Add = AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetArrayLibrary"), TEXT("Array_Add")));
				First->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Add->FindPin(UEdGraphSchema_K2::PN_Execute));
			},
			"", BS_UpToDate},
		{"comparisons of operands nothing types, which nothing reads, are left out",
			[](UBlueprint*, UEdGraph* Graph) {
				for (const TCHAR* Comparison : {TEXT("EqualEqual_ByteByte"), TEXT("NotEqual_ByteByte")})
				{
					UK2Node_PromotableOperator* Operator = AddTestNode<UK2Node_PromotableOperator>(Graph);
					Operator->SetFromFunction(FindNativeFunction(TEXT("/Script/Engine.KismetMathLibrary"), Comparison));
					// AddTestNode allocated the pins before a function was chosen, so they are
					// rebuilt to match it. Nothing is linked to the operands, which therefore have
					// no type, and nothing reads the result, so the nodes are pruned before that
					// matters.
					Operator->ReconstructNode();
				}
			},
			"", BS_UpToDate},
		{"a call nothing runs whose value a call that runs reads warns",
			[](UBlueprint*, UEdGraph* Graph) {
				// Move is impure and nothing runs it, yet Hide reads its return value. Pruning
				// removes Move, and the compiler warns that Hide will see a default instead. It is
				// a warning and no error, so the class is still built.
				UK2Node_CallFunction* Move = AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("K2_SetActorLocation")));
				UK2Node_CallFunction* Hide = RunFromEvent(Graph, AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("SetActorHiddenInGame"))));
				Move->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Hide->FindPin(TEXT("bNewHidden")));
			},
			"Warning: Set Actor Location  was pruned because its Exec pin is not connected, the connected value is not available and will instead be read as default",
			BS_UpToDateWithWarnings},
		{"an impure node without inputs, an entry point only until the graph is expanded, is pruned as its function is compiled: read, it warns then",
			[](UBlueprint*, UEdGraph* Graph) {
				// Hide runs and reads Flag. Having no inputs, the flag node passes the pruning at
				// the graph's expansion as an entry point, and is removed at the one made as the
				// function is compiled. That is where the value is lost, and the warning is the
				// same as for any other pruned node that is read.
				UK2Node_CallFunction* Hide = RunFromEvent(Graph, AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("SetActorHiddenInGame"))));
				AddTestNode<UCompilerTestFlagNode>(Graph)->FindPin(TEXT("Flag"))->MakeLinkTo(Hide->FindPin(TEXT("bNewHidden")));
			},
			"Warning: Flag Node  was pruned because its Exec pin is not connected, the connected value is not available and will instead be read as default",
			BS_UpToDateWithWarnings},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// The index goes up once for each row, including a row whose expectations fail, because
		// these are EXPECTs that do not leave the loop. One failure therefore cannot shift the
		// Blueprint names the later rows rely on.
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Case%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		// The whole log is added to the failure text, since a wrong status alone does not say
		// which message caused it.
		EXPECT_EQ(Blueprint->Status, Case.Status) << TCHAR_TO_UTF8(*DescribeMessages(Log));
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

namespace
{
	/** A macro graph of the Blueprint, with its entry and exit tunnels. */
	UEdGraph* AddMacro(UBlueprint* Blueprint, const TCHAR* Name)
	{
		// A macro graph made this way holds its two tunnels and nothing else, and AddExecMacro
		// relies on that when it casts every node it finds to a tunnel.
		UEdGraph* Macro = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddMacroGraph(Blueprint, Macro, true, nullptr);
		return Macro;
	}

	UK2Node_MacroInstance* AddMacroInstance(UEdGraph* Graph, UEdGraph* Macro)
	{
		// Macro may be null, which gives an instance that points at no macro graph; one row asks
		// for that. Otherwise the pins are copied from the macro's tunnels as they are now, so
		// pins have to be added to the macro before an instance of it is made.
		UK2Node_MacroInstance* Instance = AddEmptyTestNode<UK2Node_MacroInstance>(Graph);
		Instance->SetMacroGraph(Macro);
		Instance->AllocateDefaultPins();
		return Instance;
	}

	/**
	 * A For Each Loop in Macro whose Array pin is gone from the node but still wired:
	 *
	 *   [Not] ---> (Array, orphaned)[For Each Loop]
	 */
	void AddLoopWithOrphanedLink(UEdGraph* Macro)
	{
		UEdGraphPin* Array = AddForEachLoop(Macro)->FindPin(TEXT("Array"));
		AddCall(Macro, FindNativeFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Not_PreBool")))->FindPin(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Array);
		Array->bOrphanedPin = true;
	}
}

// A message about a node that came out of a macro adds "generated from expanding" and a name to
// both the node and the pin. The rows settle whose name that is: for nested macros it is the
// outermost instance, the one that stands in the compiled graph, since that is what the user can
// find there.
TEST_F(BlueprintCompilerTest, NodesOfAnExpandedMacroAreNamedWithTheInstanceTheyWereExpandedFor)
{
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		const char* Messages;
	};
	const FCase Cases[] = {
		{"a fault inside a macro is reported for its instance, though nothing runs it: macros are expanded before pruning",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// The fault lies in the macro graph, and the only thing placed in the event graph
				// is an instance that nothing runs. One error is expected, from the copy of the
				// loop that the expansion makes.
				UEdGraph* Macro = AddMacro(Blueprint, TEXT("Scan"));
				AddLoopWithOrphanedLink(Macro);
				AddMacroInstance(Graph, Macro);
			},
			"Error: In use pin  Array generated from expanding Scan  no longer exists on node  For Each Loop generated from expanding Scan . Please refresh "
			"node or break links to remove pin."},
		{"a macro within a macro names the instance in the compiled graph, each expansion its own",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Inner = AddMacro(Blueprint, TEXT("Scan"));
				AddLoopWithOrphanedLink(Inner);
				// Both outer macros hold an instance of the same Scan. Its loop is thus expanded
				// twice, once through Patrol and once through Guard, and gives two errors that
				// differ only in the outer name. Scan itself is not mentioned in either.
				for (const TCHAR* Outer : {TEXT("Patrol"), TEXT("Guard")})
				{
					UEdGraph* OuterMacro = AddMacro(Blueprint, Outer);
					AddMacroInstance(OuterMacro, Inner);
					AddMacroInstance(Graph, OuterMacro);
				}
			},
			"Error: In use pin  Array generated from expanding Patrol  no longer exists on node  For Each Loop generated from expanding Patrol . Please "
			"refresh node or break links to remove pin.\n"
			"Error: In use pin  Array generated from expanding Guard  no longer exists on node  For Each Loop generated from expanding Guard . Please "
			"refresh node or break links to remove pin."},
		{"a macro graph's own node, named by the early checks, reads as expanded from itself",
			[](UBlueprint* Blueprint, UEdGraph*) { AddTestNode<UK2Node_GenericCreateObject>(AddMacro(Blueprint, TEXT("Spawn"))); },
			"Error: Cannot construct objects of type 'None' in  Construct NONE generated from expanding Construct NONE"},
		{"a node of the compiled graph has no macro to name", [](UBlueprint*, UEdGraph* Graph) { AddLoopWithOrphanedLink(Graph); },
			"Error: In use pin  Array  no longer exists on node  For Each Loop . Please refresh node or break links to remove pin."},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Expanded%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		// Fixed and not a column of the table, because every row here expects at least one error.
		EXPECT_EQ(Blueprint->Status, BS_Error);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

namespace
{
	/**
	 * A macro graph run through an exec pin on each side:
	 *
	 *   [Inputs] Exec >      > Then [Outputs]
	 */
	UEdGraph* AddExecMacro(UBlueprint* Blueprint, const TCHAR* Name)
	{
		UEdGraph* Macro = AddMacro(Blueprint, Name);
		// CastChecked stops the program on any node that is not a tunnel, so the pins have to be
		// added while the macro graph is still new, before other nodes are put in it.
		for (UEdGraphNode* Node : Macro->Nodes)
		{
			UK2Node_Tunnel* Tunnel = CastChecked<UK2Node_Tunnel>(Node);
			// Seen from inside the macro, the entry tunnel gives out what the caller passes in.
			// The tunnel that can have outputs is therefore the entry and gets "Exec" as an
			// output, and the other is the exit and gets "Then" as an input. On an instance the
			// directions turn round: Exec is an input, which is the pin RunFromEvent looks for.
			Tunnel->CreateUserDefinedPin(Tunnel->bCanHaveOutputs ? TEXT("Exec") : TEXT("Then"), MakeTestPinType(UEdGraphSchema_K2::PC_Exec),
				Tunnel->bCanHaveOutputs ? EGPD_Output : EGPD_Input);
		}
		return Macro;
	}

	/** A macro run through exec pins that holds an instance of itself. */
	UEdGraph* AddSelfHoldingMacro(UBlueprint* Blueprint, const TCHAR* Name)
	{
		UEdGraph* Macro = AddExecMacro(Blueprint, Name);
		// Added after the exec pins exist, so that the inner instance has them as well. Anything
		// that expands this macro without looking for cycles would meet another instance of it
		// each time.
		AddMacroInstance(Macro, Macro);
		return Macro;
	}
}

// The compiler looks for macros that lead back to themselves before it expands a function's graph.
// On finding one it reports the path and leaves the graph unexpanded, so instances that run stay
// behind and raise further errors. The rows cover where the search looks, which cycle it names
// when there are two, and how far the damage reaches.
TEST_F(BlueprintCompilerTest, AMacroCycleIsReportedAndLeavesItsFunctionsGraphUnexpanded)
{
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		const char* Messages;
	};
	// An instance a macro cycle leaves in the graph is compiled by no handler: once as the function is precompiled, once
	// as its nets are registered.
	const FCase Cases[] = {
		{"a macro holding an instance of itself, run from an event",
			[](UBlueprint* Blueprint, UEdGraph* Graph) { RunFromEvent(Graph, AddMacroInstance(Graph, AddSelfHoldingMacro(Blueprint, TEXT("Loop")))); },
			"Error: Macro cycle detected in  Loop ! Cycle path:\n"
			"Error: \t Loop\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Loop\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Loop"},
		{"two macros holding each other: the path ends at the instance whose macro holds the way back",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// Both macros must exist before either is placed in the other. The path starts at
				// the instance in the event graph, Ping, goes on to the Pong inside it, and stops
				// there, because Pong's graph leads back to Ping. Pong is named as expanded from
				// itself, as it is a node of a macro graph and not of the compiled one.
				UEdGraph* Ping = AddExecMacro(Blueprint, TEXT("Ping"));
				UEdGraph* Pong = AddExecMacro(Blueprint, TEXT("Pong"));
				AddMacroInstance(Ping, Pong);
				AddMacroInstance(Pong, Ping);
				RunFromEvent(Graph, AddMacroInstance(Graph, Ping));
			},
			"Error: Macro cycle detected in  Ping ! Cycle path:\n"
			"Error: \t Ping\n"
			"Error: \t Pong generated from expanding Pong\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Ping\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Ping"},
		{"a macro within a macro, without a cycle, is expanded",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Outer = AddExecMacro(Blueprint, TEXT("Outer"));
				AddMacroInstance(Outer, AddExecMacro(Blueprint, TEXT("Inner")));
				// Outer is used twice and holds Inner each time. The repetition is there to show
				// that meeting a macro again beside itself is no cycle; only meeting it again
				// inside itself is.
				RunFromEvent(Graph, AddMacroInstance(Graph, Outer));
				RunFromEvent(Graph, AddMacroInstance(Graph, Outer));
			},
			""},
		{"a disabled instance in a macro graph still closes a cycle: the macro graph is read as it is",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Loop = AddExecMacro(Blueprint, TEXT("Loop"));
				AddMacroInstance(Loop, Loop)->SetEnabledState(ENodeEnabledState::Disabled);
				// No event runs this instance. The cycle is still found, as the search comes
				// before pruning, but the "Unexpected node type" errors of the first row are
				// missing, because the unexpanded instance is pruned before a handler is looked
				// for.
				AddMacroInstance(Graph, Loop);
			},
			"Error: Macro cycle detected in  Loop ! Cycle path:\n"
			"Error: \t Loop"},
		{"a disabled instance in the compiled graph is left out, with the cycle it holds",
			[](UBlueprint* Blueprint, UEdGraph* Graph) { AddMacroInstance(Graph, AddSelfHoldingMacro(Blueprint, TEXT("Loop")))->SetEnabledState(ENodeEnabledState::Disabled); },
			""},
		{"only the first macro instance of a macro graph is followed: a cycle behind a second one goes unseen",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Twice = AddExecMacro(Blueprint, TEXT("Twice"));
				// The order of these two lines is what the row tests. The search follows the first
				// instance, Leaf, finds no way back and ends; the instance of Twice after it is
				// not looked at. Placing them the other way round would have the cycle found.
				AddMacroInstance(Twice, AddExecMacro(Blueprint, TEXT("Leaf")));
				AddMacroInstance(Twice, Twice);
				RunFromEvent(Graph, AddMacroInstance(Graph, Twice));
			},
			""},
		{"an instance inside a macro whose macro graph is gone leads into no cycle; its expansion reports it",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Wrap = AddExecMacro(Blueprint, TEXT("Wrap"));
				// The null gives an instance that points at nothing. There is no graph for the
				// cycle search to enter, so expansion goes ahead, and the error shows the macro as
				// "Unknown Macro", reached through Wrap.
				AddMacroInstance(Wrap, nullptr);
				RunFromEvent(Graph, AddMacroInstance(Graph, Wrap));
			},
			"Error: Macro node  Unknown Macro generated from expanding Wrap  is pointing at an invalid macro graph."},
		{"of two cycles in the event graphs the one placed last is reported: merging the event graphs reverses their nodes",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// Only First is run. Second is placed after it, but the event graphs are merged in
				// reverse, so the search meets Second first and names it. First is left unexpanded
				// as well and still runs, which is why the handler errors name First while the
				// cycle names Second.
				RunFromEvent(Graph, AddMacroInstance(Graph, AddSelfHoldingMacro(Blueprint, TEXT("First"))));
				AddMacroInstance(Graph, AddSelfHoldingMacro(Blueprint, TEXT("Second")));
			},
			"Error: Macro cycle detected in  Second ! Cycle path:\n"
			"Error: \t Second\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  First\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  First"},
		{"of two cycles in a function graph the one placed first is reported",
			[](UBlueprint* Blueprint, UEdGraph*) {
				UEdGraph* Act = AddFunctionGraph(Blueprint, TEXT("Act"));
				UK2Node_MacroInstance* First = AddMacroInstance(Act, AddSelfHoldingMacro(Blueprint, TEXT("First")));
				// A function graph is not merged with others, so its nodes keep their order and
				// First is met first. It is run straight from the function's entry, while Second
				// is run by nothing and leaves no trace in the log.
				FindTestNode<UK2Node_FunctionEntry>(Act)->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(First->FindPinChecked(TEXT("Exec")));
				AddMacroInstance(Act, AddSelfHoldingMacro(Blueprint, TEXT("Second")));
			},
			"Error: Macro cycle detected in  First ! Cycle path:\n"
			"Error: \t First\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  First\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  First"},
		{"a macro instance in a collapsed graph is at the root of its function: the collapsed graph is merged in before the expansion",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// The instance is placed in the graph inside the collapsed node, not in the event
				// graph. The path in the log holds Loop alone, with no mention of the collapsed
				// node, because the two graphs are one by the time the search runs.
				AddMacroInstance(AddTestNode<UK2Node_Composite>(Graph)->BoundGraph, AddSelfHoldingMacro(Blueprint, TEXT("Loop")));
			},
			"Error: Macro cycle detected in  Loop ! Cycle path:\n"
			"Error: \t Loop"},
		{"an instance left unexpanded keeps its wildcard pins, each undetermined, linked or not",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Pass = AddExecMacro(Blueprint, TEXT("Pass"));
				for (UEdGraphNode* Node : Pass->Nodes)
				{
					UK2Node_Tunnel* Tunnel = CastChecked<UK2Node_Tunnel>(Node);
					// Each tunnel gets a pin called Value, so an instance has two of that name,
					// one input and one output. That is why the lookup of the pin further down has
					// to give a direction.
					Tunnel->CreateUserDefinedPin(TEXT("Value"), MakeTestPinType(UEdGraphSchema_K2::PC_Wildcard), Tunnel->bCanHaveOutputs ? EGPD_Output : EGPD_Input);
				}
				AddMacroInstance(Pass, Pass);
				UK2Node_MacroInstance* Instance = RunFromEvent(Graph, AddMacroInstance(Graph, Pass));
				// A vector is wired into the input. In an expanded macro a link can settle the
				// type, but this instance stays as it is, so both Value pins are still wildcards
				// at the end and two undetermined errors are expected, one for the linked pin and
				// one for the other.
				AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.Actor"), TEXT("K2_GetActorLocation")))
					->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)
					->MakeLinkTo(Instance->FindPinChecked(TEXT("Value"), EGPD_Input));
			},
			"Error: Macro cycle detected in  Pass ! Cycle path:\n"
			"Error: \t Pass\n"
			"Error: The type of  Value  is undetermined.  Connect something to  Pass  to imply a specific type.\n"
			"Error: The type of  Value  is undetermined.  Connect something to  Pass  to imply a specific type.\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Pass\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Pass"},
		{"an instance of a macro without exec pins, left unexpanded, is impure: nothing runs it, and what reads it reads a default",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Count = AddMacro(Blueprint, TEXT("Count"));
				for (UEdGraphNode* Node : Count->Nodes)
				{
					UK2Node_Tunnel* Tunnel = CastChecked<UK2Node_Tunnel>(Node);
					// Only the exit tunnel gets a pin, so an instance has an output called Result
					// and neither an exec pin nor an input. That makes an instance which can be
					// read but cannot be run.
					if (!Tunnel->bCanHaveOutputs)
					{
						Tunnel->CreateUserDefinedPin(TEXT("Result"), MakeTestPinType(UEdGraphSchema_K2::PC_String), EGPD_Input);
					}
				}
				AddMacroInstance(Count, Count);
				UK2Node_MacroInstance* Instance = AddMacroInstance(Graph, Count);
				// The running Print String reads the instance, so pruning the instance is worth a
				// warning. Since the instance is removed from the graph, the "Unexpected node
				// type" errors of the other rows do not appear.
				Instance->FindPinChecked(TEXT("Result"))->MakeLinkTo(RunFromEvent(Graph, AddPrintString(Graph))->FindPinChecked(TEXT("InString")));
			},
			"Error: Macro cycle detected in  Count ! Cycle path:\n"
			"Error: \t Count\n"
			"Warning: Count  was pruned because its Exec pin is not connected, the connected value is not available and will instead be read as default"},
		{"a cycle stops the expansion of its function's graph alone: the event graphs' missing macro is not expanded, the function's is",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// Gone is placed in the event graph and in the function Act, and then deleted, so
				// expanding either graph would report it. The log has the error once. It comes
				// from Act, because the cycle of Loop has stopped the event graph's expansion and
				// nothing there gets as far as looking at its own instance of Gone.
				UEdGraph* Gone = AddExecMacro(Blueprint, TEXT("Gone"));
				AddMacroInstance(Graph, Gone);
				AddMacroInstance(AddFunctionGraph(Blueprint, TEXT("Act")), Gone);
				FBlueprintEditorUtils::RemoveGraph(Blueprint, Gone);
				RunFromEvent(Graph, AddMacroInstance(Graph, AddSelfHoldingMacro(Blueprint, TEXT("Loop"))));
			},
			"Error: Macro cycle detected in  Loop ! Cycle path:\n"
			"Error: \t Loop\n"
			"Error: Macro node  Gone  is pointing at an invalid macro graph.\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Loop\n"
			"Error: Unexpected node type K2Node_MacroInstance encountered at  Loop"},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Cycle%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
		// The status follows from the expected text, so the table needs no column for it. That
		// holds as long as every row with messages has at least one error among them, which is
		// true here: the single row with a warning also reports its cycle as errors.
		EXPECT_EQ(Blueprint->Status, FString(Case.Messages).IsEmpty() ? BS_UpToDate : BS_Error);
	}
}

namespace
{
	/**
	 * A macro run through exec pins that clears the array it is given, and reads its length into nothing:
	 *
	 *   [Inputs] Exec > ----------------> [Clear] ----> Then [Outputs]
	 *            Array > ---+-----------> (Target Array)
	 *                       +-----------> (Target Array)[Length]
	 */
	UEdGraph* AddClearingMacro(UBlueprint* Blueprint, const TCHAR* Name)
	{
		UEdGraph* Macro = AddExecMacro(Blueprint, Name);
		UK2Node_Tunnel* Inputs = nullptr;
		UK2Node_Tunnel* Outputs = nullptr;
		// Done before any other node is added, as the cast accepts tunnels only. The tunnel that
		// can have outputs is the macro's entry, and both pointers are set once the loop has gone
		// through the two tunnels of a new macro.
		for (UEdGraphNode* Node : Macro->Nodes)
		{
			UK2Node_Tunnel* Tunnel = CastChecked<UK2Node_Tunnel>(Node);
			(Tunnel->bCanHaveOutputs ? Inputs : Outputs) = Tunnel;
		}
		// The array's elements are a wildcard, so the macro works for an array of any type and
		// takes its type from what is wired into the instance. With nothing wired in there is
		// nothing to settle it, and that is the state the test below is about.
		UEdGraphPin* Array = Inputs->CreateUserDefinedPin(TEXT("Array"), MakeTestPinType(UEdGraphSchema_K2::PC_Wildcard, NAME_None, nullptr, EPinContainerType::Array), EGPD_Output);
		const auto AddArrayCall = [Macro](const TCHAR* Function) {
			// The array form of the call node is used so that the array pin stays a wildcard that
			// follows its links. It is created like AddCall does it, the function before the pins.
			UK2Node_CallArrayFunction* Call = AddEmptyTestNode<UK2Node_CallArrayFunction>(Macro);
			Call->SetFromFunction(FindNativeFunction(TEXT("/Script/Engine.KismetArrayLibrary"), Function));
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			return Call;
		};
		UK2Node_CallArrayFunction* Clear = AddArrayCall(TEXT("Array_Clear"));
		Inputs->FindPinChecked(TEXT("Exec"))->MakeLinkTo(Clear->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
		Clear->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Outputs->FindPinChecked(TEXT("Then")));
		Array->MakeLinkTo(Clear->FindPinChecked(TEXT("TargetArray")));
		// One output may feed two inputs, so Array goes to both calls. The result of the length is
		// read by nothing, so that call is pruned and its wildcard pin is missing from the
		// expected errors. It shows that only nodes the function keeps are reported.
		Array->MakeLinkTo(AddArrayCall(TEXT("Array_Length"))->FindPinChecked(TEXT("TargetArray")));
		return Macro;
	}
}

TEST_F(BlueprintCompilerTest, AnInstanceOfAnUndeterminedTypeLeavesTheWildcardPinsOfItsExpansion)
{
	// The instance and its macro's tunnels are unlinked by the expansion and pruned: what is left undetermined are the
	// pins of the macro's nodes the function keeps, and of the empty array made for an unwired array input, which is
	// named after the instance it was made for.
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		const char* Messages;
	};
	const FCase Cases[] = {
		{"an instance that runs, its array unwired: the array made for it, then the macro's node that runs, not the length nothing reads",
			[](UBlueprint* Blueprint, UEdGraph* Graph) { RunFromEvent(Graph, AddMacroInstance(Graph, AddClearingMacro(Blueprint, TEXT("Scan")))); },
			"Error: The type of  Array  is undetermined.  Connect something to  Scan  to imply a specific type.\n"
			"Error: The type of  Target Array generated from expanding Scan  is undetermined.  Connect something to  Clear generated from expanding Scan  to "
			"imply a specific type."},
		{"an instance nothing runs is pruned with its expansion", [](UBlueprint* Blueprint, UEdGraph* Graph) { AddMacroInstance(Graph, AddClearingMacro(Blueprint, TEXT("Scan"))); },
			""},
		{"an array of a type wired in gives its type to the macro's nodes",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// The variable has to exist before the getter is made, as Pins[0] of the getter is
				// built from it. Once the array of names reaches the instance, the macro's
				// wildcard has a type, and no row of errors is left to expect.
				FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Names"), MakeTestPinType(UEdGraphSchema_K2::PC_Name, NAME_None, nullptr, EPinContainerType::Array));
				UK2Node_MacroInstance* Instance = RunFromEvent(Graph, AddMacroInstance(Graph, AddClearingMacro(Blueprint, TEXT("Scan"))));
				AddGetter(Graph, TEXT("Names"))->Pins[0]->MakeLinkTo(Instance->FindPinChecked(TEXT("Array")));
			},
			""},
		{"an array of no type wired in: no array is made, and the one wired in is as undetermined, before the nodes the expansion adds",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UK2Node_MacroInstance* Instance = RunFromEvent(Graph, AddMacroInstance(Graph, AddClearingMacro(Blueprint, TEXT("Scan"))));
				// Make Array without any element wired in is itself of no type. Because something
				// is linked, the compiler makes no empty array of its own, and the first errors
				// name Make Array and its pins, followed by the Clear node from the macro.
				AddTestNode<UK2Node_MakeArray>(Graph)->GetOutputPin()->MakeLinkTo(Instance->FindPinChecked(TEXT("Array")));
			},
			"Error: The type of  Array  is undetermined.  Connect something to  Make Array  to imply a specific type.\n"
			"Error: The type of  [ 0]  is undetermined.  Connect something to  Make Array  to imply a specific type.\n"
			"Error: The type of  Target Array generated from expanding Scan  is undetermined.  Connect something to  Clear generated from expanding Scan  to "
			"imply a specific type."},
		{"an instance within two macros names, in each expansion, the instance in the compiled graph it came from",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				UEdGraph* Scan = AddClearingMacro(Blueprint, TEXT("Scan"));
				for (const TCHAR* Outer : {TEXT("Patrol"), TEXT("Guard")})
				{
					UEdGraph* OuterMacro = AddExecMacro(Blueprint, Outer);
					UK2Node_MacroInstance* Inner = AddMacroInstance(OuterMacro, Scan);
					for (UEdGraphNode* Node : OuterMacro->Nodes)
					{
						UK2Node_Tunnel* Tunnel = Cast<UK2Node_Tunnel>(Node);
						// A macro instance is also a kind of tunnel, and the outer macro already
						// holds one, so the cast alone would pick up Inner too. Excluding
						// instances leaves the two real tunnels: the entry, wired to Inner's Exec
						// here, and the exit, which the other branch wires to Inner's Then.
						if (Tunnel && !Tunnel->IsA<UK2Node_MacroInstance>() && Tunnel->bCanHaveOutputs)
						{
							Tunnel->FindPinChecked(TEXT("Exec"))->MakeLinkTo(Inner->FindPinChecked(TEXT("Exec")));
						}
						else if (Tunnel && !Tunnel->IsA<UK2Node_MacroInstance>())
						{
							Inner->FindPinChecked(TEXT("Then"))->MakeLinkTo(Tunnel->FindPinChecked(TEXT("Then")));
						}
					}
					// Each outer macro is run, giving two expansions of the same Scan. For each
					// there is one error for the array made for the unwired input and one for
					// Clear. The made array belongs to Scan, so the message names Scan and says
					// through which outer macro it came.
					RunFromEvent(Graph, AddMacroInstance(Graph, OuterMacro));
				}
			},
			"Error: The type of  Array  is undetermined.  Connect something to  Scan generated from expanding Patrol  to imply a specific type.\n"
			"Error: The type of  Target Array generated from expanding Patrol  is undetermined.  Connect something to  Clear generated from expanding Patrol  to "
			"imply a specific type.\n"
			"Error: The type of  Array  is undetermined.  Connect something to  Scan generated from expanding Guard  to imply a specific type.\n"
			"Error: The type of  Target Array generated from expanding Guard  is undetermined.  Connect something to  Clear generated from expanding Guard  to "
			"imply a specific type."},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_ExpandedWildcard%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		// Only the log is compared here. Where a row expects text, all of it is errors, so the
		// status would add nothing.
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

// Follows one Blueprint through its life: editing, the skeleton class, a full compile, a second
// compile and a save and reload. At each stage it checks that what was declared in the editor data
// shows up as reflected properties and functions of the class.
TEST_F(BlueprintCompilerTest, TheGeneratedClassShowsVariablesComponentsFunctionsAndEvents)
{
	UBlueprint* Blueprint = MakeActorBlueprint(TEXT("BP_Turret"));
	UEdGraph* EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	// The default is given as text, the way a variable description holds it, and is turned into a
	// double when the class defaults are built. The value is followed to the end of the test: 100
	// after the first compile, then 50 once it has been changed on the defaults object.
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), MakeTestPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double), TEXT("100.0"));
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Label"), MakeTestPinType(UEdGraphSchema_K2::PC_String), TEXT("Turret"));
	Blueprint->SimpleConstructionScript->AddNode(Blueprint->SimpleConstructionScript->CreateNode(UStaticMeshComponent::StaticClass(), TEXT("Barrel")));

	UEdGraph* Damage = AddFunctionGraph(Blueprint, TEXT("ApplyDamage"));
	UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Damage);
	// Directions are those of the node and not of the function. The entry node hands the
	// function's inputs to the graph, so Amount is an output pin here, and the result node takes
	// the function's outputs, so Remaining is an input pin there.
	Entry->CreateUserDefinedPin(TEXT("Amount"), MakeTestPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double), EGPD_Output);
	Entry->MetaData.Category = FText::FromString(TEXT("Combat"));
	Entry->MetaData.bThreadSafe = true;
	Entry->LocalVariables.AddDefaulted_GetRef().VarName = TEXT("Scratch");
	// Last() is the entry that was appended one line earlier. The variable needs its type to
	// become a property of the compiled function.
	Entry->LocalVariables.Last().VarType = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
	FindOrAddTestFunctionResult(Damage)->CreateUserDefinedPin(TEXT("Remaining"), MakeTestPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double), EGPD_Input);
	AddCustomEvent(EventGraph, TEXT("OnHit"))->CreateUserDefinedPin(TEXT("Strength"), MakeTestPinType(UEdGraphSchema_K2::PC_Int), EGPD_Output);
	EventGraph->Nodes[0]->SetEnabledState(ENodeEnabledState::Enabled); // BeginPlay; Tick and overlap stay disabled
	// The pins, local variable and metadata above were set straight on the nodes. This call brings
	// the skeleton class up to date with them, so that the call node made next gets an Amount and
	// a Remaining pin.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);

	// Nodes can call a new function before the next compile: the skeleton class has it already.
	UK2Node_CallFunction* Call = AddCall(EventGraph, Blueprint->SkeletonGeneratedClass->FindFunctionByName(TEXT("ApplyDamage")));
	// Asserted and not merely expected, because without these pins the skeleton lacks the
	// signature and the rest of the test would say nothing useful.
	ASSERT_NE(Call->FindPin(TEXT("Amount"), EGPD_Input), nullptr);
	ASSERT_NE(Call->FindPin(TEXT("Remaining"), EGPD_Output), nullptr);
	// The first node is the BeginPlay event that was enabled above. Wired like this, the call of
	// ApplyDamage runs and is compiled instead of being pruned.
	EventGraph->Nodes[0]->FindPin(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Call->FindPin(UEdGraphSchema_K2::PN_Execute));

	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeMessages(Log));
	EXPECT_TRUE(Log.Messages.IsEmpty());
	EXPECT_NE(Call->GetTargetFunction(), nullptr);

	UClass* Class = Blueprint->GeneratedClass.Get();
	TArray<FString> Properties;
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Properties.Add(It->GetName());
	}
	// The order is checked as well: first the variables in the order they were added, then the
	// component. Inherited properties are left out by ExcludeSuper, as AActor would bring in many.
	EXPECT_EQ(Properties, TArray<FString>({TEXT("Health"), TEXT("Label"), TEXT("Barrel")}));
	EXPECT_EQ(CastField<FObjectProperty>(Class->FindPropertyByName(TEXT("Barrel")))->PropertyClass, UStaticMeshComponent::StaticClass());

	TArray<FString> Functions;
	for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Functions.Add(It->GetName());
	}
	EXPECT_EQ(Functions, TArray<FString>({TEXT("UserConstructionScript"), TEXT("ApplyDamage"), TEXT("ReceiveBeginPlay"), TEXT("OnHit")}))
		<< "function graphs, then enabled events; disabled events make no function";

	const UFunction* Apply = Class->FindFunctionByName(TEXT("ApplyDamage"));
	ASSERT_NE(Apply, nullptr);
	// The function must belong to the full class. The skeleton class has a function of the same
	// name, so checking the name alone would not tell the two apart.
	EXPECT_EQ(Apply->GetOuter(), Class);
	// FUNC_HasOutParms is there because of Remaining. With only the input Amount the function
	// would not have that flag.
	EXPECT_TRUE(Apply->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Public | FUNC_HasOutParms));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Apply->GetMetaData(TEXT("Category")))), "Combat");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Apply->GetMetaData(TEXT("BlueprintThreadSafe")))), "true");
	const FProperty* Amount = Apply->FindPropertyByName(TEXT("Amount"));
	const FProperty* Remaining = Apply->FindPropertyByName(TEXT("Remaining"));
	const FProperty* Scratch = Apply->FindPropertyByName(TEXT("Scratch"));
	ASSERT_TRUE(Amount && Remaining && Scratch);
	EXPECT_TRUE(Amount->IsA<FDoubleProperty>());
	// An input is a parameter without the out flag, while Remaining on the next line has both
	// flags. This is how the node pins' directions end up in the compiled function.
	EXPECT_TRUE(Amount->HasAnyPropertyFlags(CPF_Parm) && !Amount->HasAnyPropertyFlags(CPF_OutParm));
	EXPECT_TRUE(Remaining->HasAllPropertyFlags(CPF_Parm | CPF_OutParm));
	EXPECT_FALSE(Scratch->HasAnyPropertyFlags(CPF_Parm)) << "a local variable is a property of the function, not a parameter";
	// Amount and Remaining make two. Scratch is a property of the function as well, and is not
	// counted, since it lacks the parameter flag.
	EXPECT_EQ(Apply->NumParms, 2);

	const UFunction* Hit = Class->FindFunctionByName(TEXT("OnHit"));
	ASSERT_NE(Hit, nullptr);
	EXPECT_TRUE(Hit->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Event));
	ASSERT_NE(Hit->FindPropertyByName(TEXT("Strength")), nullptr);
	EXPECT_TRUE(Hit->FindPropertyByName(TEXT("Strength"))->IsA<FIntProperty>());
	// ExcludeSuper matters: AActor declares ReceiveBeginPlay itself, so a plain lookup would
	// succeed even if the Blueprint had made no function for the event. For the same reason the
	// flags below rule out FUNC_Native.
	const UFunction* BeginPlay = Class->FindFunctionByName(TEXT("ReceiveBeginPlay"), EIncludeSuperFlag::ExcludeSuper);
	ASSERT_NE(BeginPlay, nullptr);
	EXPECT_TRUE(BeginPlay->HasAllFunctionFlags(FUNC_BlueprintEvent | FUNC_Event | FUNC_Protected));
	EXPECT_FALSE(BeginPlay->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_Native));
	EXPECT_NE(Blueprint->SkeletonGeneratedClass->FindFunctionByName(TEXT("OnHit"), EIncludeSuperFlag::ExcludeSuper), nullptr);

	// Class defaults: the variables' defaults, and values set on the defaults object survive a recompile.
	const TWeakObjectPtr<UFunction> Replaced(const_cast<UFunction*>(Apply));
	UObject* Defaults = Class->GetDefaultObject();
	const FDoubleProperty* Health = CastField<FDoubleProperty>(Class->FindPropertyByName(TEXT("Health")));
	ASSERT_NE(Health, nullptr);
	// The 100.0 given as text to AddMemberVariable has reached the defaults object. The next line
	// then overwrites it there, without touching the variable's description, so that the recompile
	// has to carry over a value that exists nowhere else.
	EXPECT_DOUBLE_EQ(*Health->ContainerPtrToValuePtr<double>(Defaults), 100.0);
	*Health->ContainerPtrToValuePtr<double>(Defaults) = 50.0;
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	EXPECT_FALSE(Replaced.IsValid()) << "a recompile's functions replace the earlier ones, which references no longer reach";
	EXPECT_NE(Class->FindFunctionByName(TEXT("ApplyDamage")), nullptr);
	// The property is looked up again because the recompile builds new properties, and the old
	// pointer must not be used after it. The defaults object is fetched anew for the same reason.
	Health = CastField<FDoubleProperty>(Blueprint->GeneratedClass->FindPropertyByName(TEXT("Health")));
	EXPECT_DOUBLE_EQ(*Health->ContainerPtrToValuePtr<double>(Blueprint->GeneratedClass->GetDefaultObject()), 50.0);
	EXPECT_EQ(CastField<FStrProperty>(Blueprint->GeneratedClass->FindPropertyByName(TEXT("Label")))
				  ->GetPropertyValue_InContainer(Blueprint->GeneratedClass->GetDefaultObject()),
		TEXT("Turret"));

	// A loaded Blueprint has its functions before anything compiles it.
	UBlueprint* Loaded = SaveAndReload(Blueprint);
	// Reloading is a check of what the file holds. The functions, the skeleton's event and the
	// value 50 must all be there before the compile at the end, which is only to show that the
	// loaded Blueprint can still be compiled.
	ASSERT_NE(Loaded, nullptr);
	const UFunction* LoadedApply = Loaded->GeneratedClass->FindFunctionByName(TEXT("ApplyDamage"));
	ASSERT_NE(LoadedApply, nullptr);
	EXPECT_NE(LoadedApply->FindPropertyByName(TEXT("Remaining")), nullptr);
	EXPECT_NE(Loaded->SkeletonGeneratedClass->FindFunctionByName(TEXT("OnHit")), nullptr);
	const FDoubleProperty* LoadedHealth = CastField<FDoubleProperty>(Loaded->GeneratedClass->FindPropertyByName(TEXT("Health")));
	ASSERT_NE(LoadedHealth, nullptr);
	EXPECT_DOUBLE_EQ(*LoadedHealth->ContainerPtrToValuePtr<double>(Loaded->GeneratedClass->GetDefaultObject()), 50.0);
	FKismetEditorUtilities::CompileBlueprint(Loaded);
	EXPECT_EQ(Loaded->Status, BS_UpToDate);
}

TEST_F(BlueprintCompilerTest, TheSkeletonIsBuiltAgainOnlyWhenItIsMissingOrTheCallerForcesIt)
{
	UBlueprint* Blueprint = MakeActorBlueprint(TEXT("BP_Skeleton"));
	ASSERT_NE(Blueprint->SkeletonGeneratedClass, nullptr);
	// The description is appended by hand instead of through AddMemberVariable, so nothing is told
	// of the change and the skeleton falls behind. That gap is what lets the test see whether the
	// skeleton was rebuilt.
	FBPVariableDescription& Added = Blueprint->NewVariables.AddDefaulted_GetRef();
	Added.VarName = TEXT("AddedLater");
	Added.VarGuid = FGuid::NewGuid();
	Added.VarType = MakeTestPinType(UEdGraphSchema_K2::PC_Int);

	// Without the force argument an existing skeleton is kept and the call returns false, so
	// AddedLater is still missing from it. The second call passes true and the property appears.
	EXPECT_FALSE(FKismetEditorUtilities::GenerateBlueprintSkeleton(Blueprint));
	EXPECT_EQ(Blueprint->SkeletonGeneratedClass->FindPropertyByName(TEXT("AddedLater")), nullptr) << "the skeleton there is kept";
	FKismetEditorUtilities::GenerateBlueprintSkeleton(Blueprint, true);
	EXPECT_NE(Blueprint->SkeletonGeneratedClass->FindPropertyByName(TEXT("AddedLater")), nullptr);
}

// Uses one setter that runs and takes its variable away twice, first by renaming and then by
// removing it. After each break the test shows the way back: pointing the node at the new name and
// rebuilding it, or deleting the node.
TEST_F(BlueprintCompilerTest, RecompilingAfterAVariableIsRenamedOrRemovedReportsTheNodesThatUseIt)
{
	UBlueprint* Blueprint = MakeActorBlueprint(TEXT("BP_Runner"));
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Speed"), MakeTestPinType(UEdGraphSchema_K2::PC_Int), TEXT("3"));
	// A set that runs: the compile checks only what runs.
	UEdGraph* EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	UK2Node_VariableSet* Setter = AddEmptyTestNode<UK2Node_VariableSet>(EventGraph);
	Setter->VariableReference.SetSelfMember(TEXT("Speed"));
	Setter->AllocateDefaultPins();
	RunFromEvent(EventGraph, Setter);
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	ASSERT_EQ(Blueprint->Status, BS_UpToDate);

	// The name is written straight into the description, so the setter is not told and goes on
	// asking for Speed. A rename through the editor's own function would have updated the node as
	// well and left nothing to report.
	Blueprint->NewVariables[0].VarName = TEXT("Velocity");
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	EXPECT_EQ(Blueprint->Status, BS_Dirty);
	FCompilerResultsLog Renamed;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Renamed);
	EXPECT_EQ(Blueprint->Status, BS_Error);
	// Two messages come from one node. The warning is about the setter's reference, and the error
	// is about its value pin, which was built while Speed existed and is now bound to no property.
	EXPECT_EQ(ListMessages(Renamed),
		"Warning: Could not find a variable named \"Speed\" in '/Game/Compiler/BP_Runner.BP_Runner_C'.\nMake sure '/Game/Compiler/BP_Runner.BP_Runner_C' has been "
		"compiled for  Set Speed\n"
		"Error: The property associated with  Speed  could not be found in '/Game/Compiler/BP_Runner.BP_Runner_C'");
	EXPECT_EQ(Blueprint->GeneratedClass->FindPropertyByName(TEXT("Speed")), nullptr);
	EXPECT_NE(Blueprint->GeneratedClass->FindPropertyByName(TEXT("Velocity")), nullptr);

	Setter->VariableReference.SetSelfMember(TEXT("Velocity"));
	// Changing the reference alone would leave the node with its old pin called Speed.
	// Reconstructing rebuilds the pins from Velocity, and then the compile has nothing to report.
	Setter->ReconstructNode();
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	Blueprint->NewVariables.Empty();
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	FCompilerResultsLog Removed;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Removed);
	EXPECT_EQ(Blueprint->Status, BS_Error);
	// The same pair as after the rename, a warning and an error. Asserted, because the next line
	// reads the first message and would fail on an empty log.
	ASSERT_EQ(Removed.Messages.Num(), 2);
	// Comparing with case matters here, as EndsWith ignores case unless told otherwise.
	EXPECT_TRUE(Removed.Messages[0]->ToText().ToString().EndsWith(TEXT("for  Set Velocity"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Blueprint->GeneratedClass->FindPropertyByName(TEXT("Velocity")), nullptr);

	// The variable is still gone, but no node asks for it any more. The event that ran the setter
	// stays behind with nothing on its exec output, which is allowed.
	FBlueprintEditorUtils::RemoveNode(Blueprint, Setter);
	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// An interface is compiled first and then implemented by an actor Blueprint whose graph for the
// function is put together by hand. The class must end up with its own function carrying the
// interface's parameters.
TEST_F(BlueprintCompilerTest, InterfaceFunctionsBecomeFunctionsOfTheImplementingClass)
{
	UPackage* InterfacePackage = CreatePackage(TEXT("/Game/Compiler/BPI_Usable"));
	UBlueprint* Interface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), InterfacePackage, TEXT("BPI_Usable"), BPTYPE_Interface,
		UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
	ASSERT_NE(Interface, nullptr);
	UEdGraph* Use = AddFunctionGraph(Interface, TEXT("Use"));
	FindTestNode<UK2Node_FunctionEntry>(Use)->CreateUserDefinedPin(TEXT("Times"), MakeTestPinType(UEdGraphSchema_K2::PC_Int), EGPD_Output);
	// The actor below needs the interface's generated class, both as the interface it implements
	// and as the source of the function's signature, so the interface has to be compiled before
	// the actor is touched.
	FKismetEditorUtilities::CompileBlueprint(Interface);
	ASSERT_EQ(Interface->Status, BS_UpToDate);
	UClass* InterfaceClass = Interface->GeneratedClass.Get();
	EXPECT_TRUE(InterfaceClass->HasAnyClassFlags(CLASS_Interface));
	ASSERT_NE(InterfaceClass->FindFunctionByName(TEXT("Use")), nullptr);

	UBlueprint* Blueprint = MakeActorBlueprint(TEXT("BP_Lever"));
	UEdGraph* Implementation = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Use"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	// Gives the new graph its entry and result nodes from the function of the same name in the
	// interface class. The graph's name, Use, is what ties the two together, so it must match the
	// interface's function.
	GetDefault<UEdGraphSchema_K2>()->CreateFunctionGraphTerminators(*Implementation, InterfaceClass);
	FBPInterfaceDescription& Description = Blueprint->ImplementedInterfaces.AddDefaulted_GetRef();
	Description.Interface = InterfaceClass;
	// The graph is registered under the interface and not among the ordinary function graphs. The
	// compiler can then treat it as the body of an interface function, and the description holds
	// both the class and the graphs that implement it.
	Description.Graphs.Add(Implementation);
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	// Calling an interface function on self needs no target when the class implements the interface.
	AddCall(FBlueprintEditorUtils::FindEventGraph(Blueprint), InterfaceClass->FindFunctionByName(TEXT("Use")));

	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeMessages(Log));
	UClass* Class = Blueprint->GeneratedClass.Get();
	EXPECT_TRUE(Class->ImplementsInterface(InterfaceClass));
	// ExcludeSuper makes sure the function found was made for this class and was not picked up
	// from a parent.
	const UFunction* Implemented = Class->FindFunctionByName(TEXT("Use"), EIncludeSuperFlag::ExcludeSuper);
	ASSERT_NE(Implemented, nullptr);
	EXPECT_TRUE(Implemented->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintEvent));
	ASSERT_NE(Implemented->FindPropertyByName(TEXT("Times")), nullptr) << "the interface's parameters, though the graph declares none";
	EXPECT_TRUE(Implemented->FindPropertyByName(TEXT("Times"))->HasAnyPropertyFlags(CPF_Parm));
}

TEST_F(BlueprintCompilerTest, WidgetBlueprintsCompileWithTheirWidgetVariables)
{
	UWidgetBlueprint* Blueprint = Cast<UWidgetBlueprint>(MakeTestBlueprint(TEXT("/Game/Compiler/WBP_Score"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass()));
	ASSERT_NE(Blueprint, nullptr);
	UCanvasPanel* Root = Blueprint->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
	Blueprint->WidgetTree->RootWidget = Root;
	// The widget's name becomes the name of the variable, so it has to match the name the getter
	// asks for and the one in the expected messages.
	UTextBlock* ScoreText = Blueprint->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("ScoreText"));
	Root->AddChild(ScoreText);
	Blueprint->OnVariableAdded(TEXT("ScoreText"));
	// Brings the widget variables into the skeleton class. It has to come before the getter is
	// made, because the getter builds its ScoreText pin from the variable found there.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	// The getter is read by a call that runs: the compile checks only what runs and the values that reads.
	UEdGraph* EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	UK2Node_VariableGet* Getter = AddGetter(EventGraph, TEXT("ScoreText"));
	UK2Node_CallFunction* SetText = RunFromEvent(EventGraph, AddCall(EventGraph, FindNativeFunction(TEXT("/Script/UMG.TextBlock"), TEXT("SetText"))));
	// The getter feeds the target of SetText, which runs. This one link keeps the getter in the
	// compile, and it is also what makes the second half of the test report the getter once its
	// variable is gone.
	Getter->FindPinChecked(TEXT("ScoreText"))->MakeLinkTo(SetText->FindPinChecked(UEdGraphSchema_K2::PN_Self));

	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeMessages(Log));
	const FObjectProperty* Variable = CastField<FObjectProperty>(Blueprint->GeneratedClass->FindPropertyByName(TEXT("ScoreText")));
	ASSERT_NE(Variable, nullptr);
	// The variable is typed as the widget's own class and not as a general widget, which is what
	// allows a text block function to take it as its target.
	EXPECT_EQ(Variable->PropertyClass, UTextBlock::StaticClass());

	// A widget that is no longer a variable leaves its getters without a member.
	ScoreText->bIsVariable = false;
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	FCompilerResultsLog Broken;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Broken);
	EXPECT_EQ(Blueprint->Status, BS_Error);
	// As with the renamed variable above, one node gives two messages: a warning for the reference
	// and an error for the pin that was made while the variable was there.
	EXPECT_EQ(ListMessages(Broken),
		"Warning: Could not find a variable named \"ScoreText\" in '/Game/Compiler/WBP_Score.WBP_Score_C'.\nMake sure '/Game/Compiler/WBP_Score.WBP_Score_C' has been "
		"compiled for  Get Score Text\n"
		"Error: The property associated with  Score Text  could not be found in '/Game/Compiler/WBP_Score.WBP_Score_C'");
}

// Builds an anim graph with a state machine, two states and a transition rule, and compiles it
// four times: whole, with getters that nothing reads, with a rule that reads a removed variable,
// and with a wrong link in a state's graph. Each break is undone or left unread before the next,
// so that one log does not show the faults of another.
TEST_F(BlueprintCompilerTest, AnimBlueprintsCompileWithStateMachinesAndTransitionRules)
{
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/Compiler/ABP_Walker"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	ASSERT_NE(Blueprint, nullptr);
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bMoving"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
	// A new animation Blueprint comes with its anim graph among the function graphs. The assertion
	// after this confirms by name that the last one is it, since everything below is built in it.
	UEdGraph* AnimGraph = Blueprint->FunctionGraphs.Last();
	ASSERT_EQ(AnimGraph->GetFName(), UEdGraphSchema_K2::GN_AnimGraph);
	UAnimGraphNode_StateMachine* MachineNode = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph);
	MachineNode->FindPin(TEXT("Pose"), EGPD_Output)->MakeLinkTo(FindTestNode<UAnimGraphNode_Root>(AnimGraph)->Pins[0]);
	UAnimationStateMachineGraph* Machine = MachineNode->EditorStateMachineGraph;
	UAnimStateNode* Idle = SpawnState<UAnimStateNode>(Machine);
	UAnimStateNode* Walk = SpawnState<UAnimStateNode>(Machine);
	Machine->EntryNode->Pins[0]->MakeLinkTo(Idle->GetInputPin());
	UAnimStateTransitionNode* ToWalk = SpawnState<UAnimStateTransitionNode>(Machine);
	// Wires the transition between the two states. It is a node of the machine with a graph of its
	// own, the rule, which decides whether the transition may be taken.
	ToWalk->CreateConnections(Idle, Walk);
	UAnimationTransitionGraph* Rule = Cast<UAnimationTransitionGraph>(ToWalk->GetBoundGraph());
	ASSERT_NE(Rule, nullptr);
	// The rule's result node is the sink of that graph. Anything linked to bCanEnterTransition
	// counts as read, and later in the test that is how a faulty getter inside the machine is made
	// to reach the checks.
	AddGetter(Rule, TEXT("bMoving"))->Pins[0]->MakeLinkTo(Rule->GetResultNode()->FindPin(TEXT("bCanEnterTransition")));
	// A getter and a reroute knot left in the anim graph itself are no fault.
	GetDefault<UEdGraphSchema_K2>()->TryCreateConnection(AddGetter(AnimGraph, TEXT("bMoving"))->Pins[0], AddTestNode<UK2Node_Knot>(AnimGraph)->GetInputPin());

	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeMessages(Log));
	EXPECT_TRUE(Log.Messages.IsEmpty());
	EXPECT_TRUE(Blueprint->GeneratedClass->IsChildOf(UAnimInstance::StaticClass()));
	EXPECT_NE(Blueprint->GeneratedClass->FindPropertyByName(TEXT("bMoving")), nullptr);

	// A node nothing reads in a state's graph is pruned, as in the anim graph itself; one a transition's rule reads is
	// checked, deep in the machine.
	UK2Node_VariableGet* Unread = AddGetter(Walk->GetBoundGraph(), TEXT("Speed"));
	// The Blueprint has no variable called Speed, so both getters are broken. They sit at two
	// depths, one in a state's graph and one in the anim graph, and neither is read, so neither
	// may show up in the log. This one stays in place for the compiles that follow.
	AddGetter(AnimGraph, TEXT("Speed"));
	FCompilerResultsLog Pruned;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Pruned);
	EXPECT_EQ(ListMessages(Pruned), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
	// The last argument asks for the node to be removed without compiling the Blueprint again, as
	// the test compiles by itself once its next change is complete.
	FBlueprintEditorUtils::RemoveNode(Blueprint, Unread, true);
	UEdGraphPin* CanEnter = Rule->GetResultNode()->FindPin(TEXT("bCanEnterTransition"));
	// The input takes one link only. The bMoving getter has to let go before the new one is
	// attached, or the log would also complain about two links.
	CanEnter->BreakAllPinLinks();
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bStopped"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
	// The getter must be made while bStopped exists, or it would have no pin to link. Afterwards
	// Pop removes the variable, which was added last, and leaves a getter that is linked and read
	// but has lost its variable.
	UK2Node_VariableGet* Stale = AddGetter(Rule, TEXT("bStopped"));
	Stale->Pins[0]->MakeLinkTo(CanEnter);
	Blueprint->NewVariables.Pop();
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	FCompilerResultsLog Broken;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Broken);
	EXPECT_EQ(Blueprint->Status, BS_Error);
	EXPECT_EQ(ListMessages(Broken),
		"Warning: Could not find a variable named \"bStopped\" in '/Game/Compiler/ABP_Walker.ABP_Walker_C'.\nMake sure '/Game/Compiler/ABP_Walker.ABP_Walker_C' has "
		"been compiled for  Get Stopped\n"
		"Error: The property associated with  Stopped  could not be found in '/Game/Compiler/ABP_Walker.ABP_Walker_C'");
	FBlueprintEditorUtils::RemoveNode(Blueprint, Stale, true);

	// Anim graphs hold links to their own schema's rules: a pose input takes poses only.
	UAnimationStateGraph* IdleGraph = Cast<UAnimationStateGraph>(Idle->GetBoundGraph());
	ASSERT_NE(IdleGraph, nullptr);
	// The link is made without the schema, which would have refused a boolean on a pose input. The
	// compile checks the link from both ends and so reports it twice, with pins and types swapped.
	AddGetter(IdleGraph, TEXT("bMoving"))->Pins[0]->MakeLinkTo(IdleGraph->GetResultNode()->Pins[0]);
	FCompilerResultsLog Mislinked;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Mislinked);
	EXPECT_EQ(Blueprint->Status, BS_Error);
	EXPECT_EQ(ListMessages(Mislinked),
		"Error: Can't connect pins  Result  and  Moving : Pose Link Structure is not compatible with Boolean.\n"
		"Error: Can't connect pins  Moving  and  Result : Boolean is not compatible with Pose Link Structure.");
}

TEST_F(BlueprintCompilerTest, NodesCopiedFromTheEngineEditorCompile)
{
	UBlueprint* Blueprint = MakeActorBlueprint(TEXT("BP_Pasted"));
	// With the events a new Blueprint starts with gone, the ReceiveBeginPlay function looked for
	// at the end can only come from the pasted nodes.
	RemoveStartingEvents(Blueprint);
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsInAir"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean));
	FEdGraphPinType Scores = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
	Scores.ContainerType = EPinContainerType::Array;
	FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Scores"), Scores);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(UTF8_TO_TCHAR(ORLIX_FIXTURES_DIR), TEXT("T3D/EngineEventGraph.t3d"))));
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	// The text must yield all nine nodes. If an import dropped one that it could not read, the
	// compile might still pass without it, so the count is asserted first.
	ASSERT_EQ(Imported.Num(), 9);
	// The loop takes its element type from the array wired into it.
	UK2Node_MacroInstance* ForEach = FindTestNode<UK2Node_MacroInstance>(Graph);
	ASSERT_NE(ForEach, nullptr);
	// This link goes through the schema and not through MakeLinkTo. The schema checks that the two
	// pins fit and tells the nodes of the change, which is the way a link made in the editor would
	// reach the loop.
	ASSERT_TRUE(GetDefault<UEdGraphSchema_K2>()->TryCreateConnection(AddGetter(Graph, TEXT("Scores"))->Pins[0], ForEach->FindPin(TEXT("Array"))));

	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeMessages(Log));
	EXPECT_NE(Blueprint->GeneratedClass->FindFunctionByName(TEXT("OnLanded"), EIncludeSuperFlag::ExcludeSuper), nullptr);
	EXPECT_NE(Blueprint->GeneratedClass->FindFunctionByName(TEXT("ReceiveBeginPlay"), EIncludeSuperFlag::ExcludeSuper), nullptr);
}

namespace
{
	/** A custom event "Run" of the text, its then pin wired to the pin of id PinId of the node named Node. */
	FString RunEventText(const TCHAR* Node, const TCHAR* PinId)
	{
		// A link in this text is a node name followed by a pin id, and it is written at both ends.
		// The event points at the given pin, and the node on the other side has to point back at
		// K2Node_CustomEvent_0 and the id of the then pin, as CallExecPins does. Changing an id
		// here means changing it there too.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n")
								   TEXT("   CustomFunctionName=\"Run\"\n")
								   TEXT("   NodeGuid=A0000000000000000000000000000001\n")
								   TEXT("   CustomProperties Pin (PinId=A0000000000000000000000000000002,PinName=\"then\",Direction=\"EGPD_Output\",")
								   TEXT("PinType.PinCategory=\"exec\",LinkedTo=(%s %s,),)\n")
								   TEXT("End Object\n"),
			Node, PinId);
	}

	/** The pins of a call's exec input (wired to the Run event) and output. */
	const TCHAR* const CallExecPins = TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000002,PinName=\"execute\",PinType.PinCategory=\"exec\",")
									  TEXT("LinkedTo=(K2Node_CustomEvent_0 A0000000000000000000000000000002,),)\n")
									  TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000003,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n");

	/** The Run event and a call it runs of the Blueprint's own function, with its exec pins, its target and Pins. */
	FString RunOwnFunctionText(const TCHAR* Function, const FString& Pins)
	{
		// The id passed here is that of the execute pin in CallExecPins, and the node name is that
		// of the call written just below. Pins is inserted before the closing line, so it must
		// consist of whole pin lines, each ending in a line break.
		return RunEventText(TEXT("K2Node_CallFunction_0"), TEXT("C0000000000000000000000000000002"))
			+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n")
			+ FString::Printf(TEXT("   FunctionReference=(MemberName=\"%s\",bSelfContext=True)\n   NodeGuid=C0000000000000000000000000000001\n"), Function) + CallExecPins
			+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"self\",PinType.PinCategory=\"object\",PinType.PinSubCategory=\"self\",)\n")
			+ Pins + TEXT("End Object\n");
	}

	/** Gives the Blueprint a function of these inputs. */
	void AddFunctionWithInputs(UBlueprint* Blueprint, const TCHAR* Name, const TArray<TPair<FName, FEdGraphPinType>>& Inputs)
	{
		UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(AddFunctionGraph(Blueprint, Name));
		for (const TPair<FName, FEdGraphPinType>& Input : Inputs)
		{
			// The inputs of a function are output pins of its entry node.
			Entry->CreateUserDefinedPin(Input.Key, Input.Value, EGPD_Output);
		}
		// Brings the skeleton class up to date, so that a call pasted afterwards finds the
		// function together with the inputs just added.
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

// The nodes come from text, as from a paste, so they bring pins with types, links and defaults of
// their own that may disagree with the Blueprint. The rows ask which inputs may be left without a
// wire. A plain value has its default, and a Blueprint function's by-reference input is filled in
// by the call, but native by-reference inputs and containers passed by value need a wire.
TEST_F(BlueprintCompilerTest, PastedNodesLeftUnwiredGiveTheMessagesOfTheEnginesCompile)
{
	struct FCase
	{
		const char* Why;
		/** Makes what the text refers to; may be empty. */
		TFunction<void(UBlueprint*)> Prepare;
		FString Text;
		/** The messages, one a line. */
		const char* Messages;
	};
	const FString Math = TEXT("/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'");
	const FString System = TEXT("/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'");
	// Index keeps two of these nodes apart. It ends the node's name and its guid and stands before
	// the last digit of each pin id, so for index 0 the pins end in 01, 02 and 03 and for index 1
	// in 11, 12 and 13. It has to be a single digit, as a longer one would make the ids longer
	// than the rest.
	const auto Comparison = [&Math](int32 Index, const TCHAR* Operation, const TCHAR* Function) {
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_%d\"\n")
								   TEXT("   OperationName=\"%s\"\n   bDefaultsToPureFunc=True\n   FunctionReference=(MemberParent=\"%s\",MemberName=\"%s\")\n")
								   TEXT("   NodeGuid=B000000000000000000000000000000%d\n")
								   TEXT("   CustomProperties Pin (PinId=B00000000000000000000000000000%d1,PinName=\"A\",PinType.PinCategory=\"wildcard\",)\n")
								   TEXT("   CustomProperties Pin (PinId=B00000000000000000000000000000%d2,PinName=\"B\",PinType.PinCategory=\"wildcard\",)\n")
								   TEXT("   CustomProperties Pin (PinId=B00000000000000000000000000000%d3,PinName=\"ReturnValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"bool\",)\n")
								   TEXT("End Object\n"),
			Index, Operation, *Math, Function, Index, Index, Index, Index);
	};
	// An operand as a comparison typed by the function it calls has it: the parameter's type, by const reference.
	const auto QuatOperand = [](const TCHAR* Id, const TCHAR* Name) {
		return FString::Printf(TEXT("   CustomProperties Pin (PinId=%s,PinName=\"%s\",PinType.PinCategory=\"struct\",")
								   TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.Quat'\",PinType.bIsReference=True,PinType.bIsConst=True,)\n"),
			Id, Name);
	};
	const FCase Cases[] = {
		{"a setter of a variable the Blueprint lacks warns, and its value pin binds to nothing", nullptr,
			RunEventText(TEXT("K2Node_VariableSet_0"), TEXT("C0000000000000000000000000000002"))
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableSet Name=\"K2Node_VariableSet_0\"\n")
				+ TEXT("   VariableReference=(MemberName=\"Stamina\",bSelfContext=True)\n   NodeGuid=C0000000000000000000000000000001\n") + CallExecPins
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"Stamina\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\",")
				+ TEXT("DefaultValue=\"0.0\",AutogeneratedDefaultValue=\"0.0\",)\n")
				+ TEXT("End Object\n"),
			"Could not find a variable named \"Stamina\" in '/Game/Compiler/BP_Unwired0.BP_Unwired0_C'.\nMake sure '/Game/Compiler/BP_Unwired0.BP_Unwired0_C' has been "
			"compiled for  Set Stamina\n"
			"The property associated with  Stamina  could not be found in '/Game/Compiler/BP_Unwired0.BP_Unwired0_C'"},
		{"comparisons of wildcards that nothing reads are pruned before anything checks their operands", nullptr,
			Comparison(0, TEXT("EqualEqual"), TEXT("EqualEqual_ByteByte")) + Comparison(1, TEXT("NotEqual"), TEXT("NotEqual_ByteByte")), ""},
		{"a branch that runs with its condition unwired reads the condition's own value", nullptr,
			RunEventText(TEXT("K2Node_IfThenElse_0"), TEXT("C0000000000000000000000000000002"))
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"K2Node_IfThenElse_0\"\n   NodeGuid=C0000000000000000000000000000001\n") + CallExecPins
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"Condition\",PinType.PinCategory=\"bool\",DefaultValue=\"true\",")
				+ TEXT("AutogeneratedDefaultValue=\"true\",)\n")
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000005,PinName=\"else\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("End Object\n"),
			""},
		{"a native function's by-reference input needs a wire",
			nullptr,
			RunEventText(TEXT("K2Node_CallFunction_0"), TEXT("C0000000000000000000000000000002"))
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n")
				+ FString::Printf(TEXT("   FunctionReference=(MemberParent=\"%s\",MemberName=\"K2_ClearAndInvalidateTimerHandle\")\n"), *System)
				+ TEXT("   NodeGuid=C0000000000000000000000000000001\n") + CallExecPins
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"Handle\",PinType.PinCategory=\"struct\",")
				+ TEXT("PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/Engine.TimerHandle'\",PinType.bIsReference=True,)\n")
				+ TEXT("End Object\n"),
			"The current value of the ' Handle ' pin is invalid: 'Handle' in action 'Clear and Invalidate Timer by Handle' must have an input wired into it "
			"(\"by ref\" params expect a valid input to operate on)."},
		{"a Blueprint function's by-reference input left unwired gets a value the call makes",
			[](UBlueprint* Blueprint) {
				FEdGraphPinType ByReference = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
				// The flag is what separates this from an ordinary integer input. The function is
				// a Blueprint's own, so the call supplies a value for the unwired input and the
				// log stays empty, whereas the native timer function in the row above reports its
				// input.
				ByReference.bIsReference = true;
				AddFunctionWithInputs(Blueprint, TEXT("Nudge"), {{TEXT("Amount"), ByReference}});
			},
			RunOwnFunctionText(TEXT("Nudge"),
				TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000005,PinName=\"Amount\",PinType.PinCategory=\"int\",PinType.bIsReference=True,)\n")),
			""},
		{"a native function's array passed by value has no value of its own: it needs a wire",
			[](UBlueprint* Blueprint) { FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Median"), MakeTestPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double)); },
			RunEventText(TEXT("K2Node_VariableSet_0"), TEXT("C0000000000000000000000000000002"))
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableSet Name=\"K2Node_VariableSet_0\"\n")
				+ TEXT("   VariableReference=(MemberName=\"Median\",bSelfContext=True)\n   NodeGuid=C0000000000000000000000000000001\n") + CallExecPins
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"Median\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\",")
				+ TEXT("LinkedTo=(K2Node_CallFunction_0 D0000000000000000000000000000004,),)\n")
				+ TEXT("End Object\n")
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_0\"\n   bDefaultsToPureFunc=True\n")
				+ FString::Printf(TEXT("   FunctionReference=(MemberParent=\"%s\",MemberName=\"MedianOfIntArray\")\n"), *Math)
				+ TEXT("   NodeGuid=D0000000000000000000000000000001\n")
				+ TEXT("   CustomProperties Pin (PinId=D0000000000000000000000000000003,PinName=\"IntArray\",PinType.PinCategory=\"int\",PinType.ContainerType=Array,)\n")
				+ TEXT("   CustomProperties Pin (PinId=D0000000000000000000000000000004,PinName=\"MedianValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"real\",")
				+ TEXT("PinType.PinSubCategory=\"float\",LinkedTo=(K2Node_VariableSet_0 C0000000000000000000000000000004,),)\n")
				+ TEXT("End Object\n"),
			"The current value of the ' Int Array ' pin is invalid: Array inputs (like 'Int Array') must have an input wired into them (try connecting a MakeArray node)."},
		{"a Blueprint function takes its arrays by reference, made by the call when unwired, but a set by value, which needs a wire",
			[](UBlueprint* Blueprint) {
				// Neither input is wired in the pasted call. Scores is an array, which a Blueprint
				// function takes by reference and the call fills in; Tags is a set, passed by
				// value. One message is therefore expected, and it is about Tags.
				AddFunctionWithInputs(Blueprint, TEXT("Tally"),
					{{TEXT("Scores"), MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array)},
						{TEXT("Tags"), MakeTestPinType(UEdGraphSchema_K2::PC_Name, NAME_None, nullptr, EPinContainerType::Set)}});
			},
			RunOwnFunctionText(TEXT("Tally"),
				FString(TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000005,PinName=\"Scores\",PinType.PinCategory=\"int\",PinType.ContainerType=Array,"))
					+ TEXT("PinType.bIsReference=True,)\n")
					+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000006,PinName=\"Tags\",PinType.PinCategory=\"name\",PinType.ContainerType=Set,)\n")),
			"The current value of the ' Tags ' pin is invalid: Set inputs (like 'Tags') must have an input wired into them (try connecting a MakeSet node)."},
		{"a typed comparison of quaternions (kept typed by its tolerance) calls a function taking them by const reference: each operand needs a wire",
			nullptr,
			RunEventText(TEXT("K2Node_IfThenElse_0"), TEXT("C0000000000000000000000000000002"))
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"K2Node_IfThenElse_0\"\n   NodeGuid=C0000000000000000000000000000001\n") + CallExecPins
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"Condition\",PinType.PinCategory=\"bool\",")
				+ TEXT("LinkedTo=(K2Node_PromotableOperator_0 B0000000000000000000000000000003,),)\n")
				+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000005,PinName=\"else\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n")
				+ TEXT("End Object\n")
				+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_PromotableOperator Name=\"K2Node_PromotableOperator_0\"\n")
				+ FString::Printf(TEXT("   OperationName=\"EqualEqual\"\n   bDefaultsToPureFunc=True\n   FunctionReference=(MemberParent=\"%s\",MemberName=\"EqualEqual_QuatQuat\")\n"), *Math)
				+ TEXT("   NodeGuid=B0000000000000000000000000000000\n")
				+ QuatOperand(TEXT("B0000000000000000000000000000001"), TEXT("A")) + QuatOperand(TEXT("B0000000000000000000000000000002"), TEXT("B"))
				+ TEXT("   CustomProperties Pin (PinId=B0000000000000000000000000000003,PinName=\"ReturnValue\",Direction=\"EGPD_Output\",PinType.PinCategory=\"bool\",")
				+ TEXT("LinkedTo=(K2Node_IfThenElse_0 C0000000000000000000000000000004,),)\n")
				+ TEXT("   CustomProperties Pin (PinId=B0000000000000000000000000000004,PinName=\"ErrorTolerance\",PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\",")
				+ TEXT("DefaultValue=\"0.010000\",)\n")
				+ TEXT("End Object\n"),
			"The current value of the ' A ' pin is invalid: 'A' in action 'Equal (Quat)' must have an input wired into it (\"by ref\" params expect a valid input to operate on).\n"
			"The current value of the ' B ' pin is invalid: 'B' in action 'Equal (Quat)' must have an input wired into it (\"by ref\" params expect a valid input to operate on)."},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Unwired%d"), Index++));
		RemoveStartingEvents(Blueprint);
		// Rows that need nothing from the Blueprint give nullptr, which makes an empty function
		// that must not be called.
		if (Case.Prepare)
		{
			Case.Prepare(Blueprint);
		}
		TSet<UEdGraphNode*> Pasted;
		// Pasted after Prepare has run, so that the nodes find the variables and functions they
		// refer to while they are being created.
		FEdGraphUtilities::ImportNodesFromText(FBlueprintEditorUtils::FindEventGraph(Blueprint), Case.Text, Pasted);
		ASSERT_FALSE(Pasted.IsEmpty());
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT("\n")))), Case.Messages);
		// Here the expected status is taken from the log itself, as these rows compare the texts
		// without their severities. The check is that the status agrees with the errors counted;
		// the first row has a warning and an error, and so ends as BS_Error.
		EXPECT_EQ(Blueprint->Status, Log.NumErrors > 0 ? BS_Error : BS_UpToDate);
	}
}

namespace
{
	// Shared by the Make's output and the Break's input, so that the two ends of the link between
	// them have the same type. It holds no leading or trailing comma; the text around it adds
	// them.
	const TCHAR* const FrameNumberType = TEXT("PinType.PinCategory=\"struct\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.FrameNumber'\"");

	/**
	 * Run -> Set Frame, its value from a Break of a Make of a frame number, each with the flag line given (empty for a
	 * node an older editor made and saved):
	 *   [Run] -> [Set Frame] <- Value [Break FrameNumber] <- [Make FrameNumber] Value=7
	 */
	FString MadeAndBrokenFrameText(const TCHAR* MakeFlag, const TCHAR* BreakFlag)
	{
		// Each flag goes in directly after the line that opens its node, as a whole line or as
		// nothing. Three nodes hang together by ids: the setter's Frame input and the Break's
		// Value, then the Break's struct input and the Make's output. Each of these links is
		// written on both sides, and the setter runs, so the Make and the Break are both read and
		// compiled.
		return RunEventText(TEXT("K2Node_VariableSet_0"), TEXT("C0000000000000000000000000000002"))
			+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableSet Name=\"K2Node_VariableSet_0\"\n")
			+ TEXT("   VariableReference=(MemberName=\"Frame\",bSelfContext=True)\n   NodeGuid=C0000000000000000000000000000001\n") + CallExecPins
			+ TEXT("   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"Frame\",PinType.PinCategory=\"int\",")
			+ TEXT("LinkedTo=(K2Node_BreakStruct_0 D0000000000000000000000000000003,),)\n")
			+ TEXT("End Object\n")
			+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_BreakStruct Name=\"K2Node_BreakStruct_0\"\n") + BreakFlag
			+ TEXT("   StructType=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.FrameNumber'\"\n   NodeGuid=D0000000000000000000000000000001\n")
			+ FString::Printf(TEXT("   CustomProperties Pin (PinId=D0000000000000000000000000000002,PinName=\"FrameNumber\",%s,PinType.bIsReference=True,PinType.bIsConst=True,"),
				FrameNumberType)
			+ TEXT("LinkedTo=(K2Node_MakeStruct_0 E0000000000000000000000000000002,),)\n")
			+ TEXT("   CustomProperties Pin (PinId=D0000000000000000000000000000003,PinName=\"Value\",Direction=\"EGPD_Output\",PinType.PinCategory=\"int\",")
			+ TEXT("LinkedTo=(K2Node_VariableSet_0 C0000000000000000000000000000004,),)\n")
			+ TEXT("End Object\n")
			+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MakeStruct Name=\"K2Node_MakeStruct_0\"\n") + MakeFlag
			+ TEXT("   StructType=\"/Script/CoreUObject.ScriptStruct'/Script/CoreUObject.FrameNumber'\"\n   NodeGuid=E0000000000000000000000000000001\n")
			+ FString::Printf(TEXT("   CustomProperties Pin (PinId=E0000000000000000000000000000002,PinName=\"FrameNumber\",Direction=\"EGPD_Output\",%s,"), FrameNumberType)
			+ TEXT("LinkedTo=(K2Node_BreakStruct_0 D0000000000000000000000000000002,),)\n")
			+ TEXT("   CustomProperties Pin (PinId=E0000000000000000000000000000003,PinName=\"Value\",PinType.PinCategory=\"int\",DefaultValue=\"7\",")
			+ TEXT("AutogeneratedDefaultValue=\"0\",)\n")
			+ TEXT("End Object\n");
	}

	/** How many times the text holds the flag line. */
	int32 CountOverridePinFlags(const FString& Text)
	{
		int32 Count = 0;
		// The search goes on one character past the last hit. The flag's text cannot overlap
		// itself, so no line is counted twice, and a text without it gives INDEX_NONE at once and
		// a count of 0. The line break belongs to the search, so a longer value after the sign
		// would not match.
		for (int32 At = Text.Find(TEXT("bMadeAfterOverridePinRemoval=True\n"), ESearchCase::CaseSensitive); At != INDEX_NONE;
			 At = Text.Find(TEXT("bMadeAfterOverridePinRemoval=True\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, At + 1))
		{
			++Count;
		}
		return Count;
	}
}

TEST_F(BlueprintCompilerTest, StructNodesSavedBeforeOverridePinsWentAreReportedUntilTheBlueprintIsSavedAgain)
{
	// Written with the indentation and the line break of a property line, because it is pasted
	// into the node text as it stands. CountOverridePinFlags looks for it without the indentation.
	const TCHAR* const Flag = TEXT("   bMadeAfterOverridePinRemoval=True\n");
	struct FCase
	{
		const char* Why;
		const TCHAR* MakeFlag;
		const TCHAR* BreakFlag;
		/** The messages of the compile after the paste, one a line, each after its severity. */
		const char* Messages;
		EBlueprintStatus Status;
	};
	const FCase Cases[] = {
		{"nodes made by an older editor: a note for the Make, a warning for the Break, each naming the node and the Blueprint", TEXT(""), TEXT(""),
			"Warning: Override pins have been removed from  Break Frame Number  in  BP_Override0 , please verify the Blueprint works as expected! See tooltips for "
			"enabling pin visibility for more details. This warning will go away after you resave the asset!\n"
			"Info: Override pins have been removed from  Make Frame Number  in  BP_Override0 , it functions the same as it did but some functionality may be "
			"deprecated! This note will go away after you resave the asset!",
			BS_UpToDateWithWarnings},
		{"only the Make made by an older editor", TEXT(""), Flag,
			"Info: Override pins have been removed from  Make Frame Number  in  BP_Override1 , it functions the same as it did but some functionality may be "
			"deprecated! This note will go away after you resave the asset!",
			BS_UpToDate},
		{"nodes of this editor, the flag written: nothing to report", Flag, Flag, "", BS_UpToDate},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Kept in a variable because it is needed twice more: for the Blueprint itself and for the
		// path of the saved package. It also stands in the expected messages, so the first two
		// rows are bound to positions 0 and 1.
		const FString Name = FString::Printf(TEXT("BP_Override%d"), Index++);
		UBlueprint* Blueprint = MakeActorBlueprint(*Name);
		RemoveStartingEvents(Blueprint);
		FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Frame"), MakeTestPinType(UEdGraphSchema_K2::PC_Int));
		const FString Text = MadeAndBrokenFrameText(Case.MakeFlag, Case.BreakFlag);
		UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		// The event, the setter, the Break and the Make.
		ASSERT_EQ(Pasted.Num(), 4);

		// The copy writes the flag where the text has it and only there.
		EXPECT_EQ(CountOverridePinFlags(NodeTextTest::ExportText(Pasted.Array())), CountOverridePinFlags(Text));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		// In the first row the Break's warning stands before the Make's note, although the Make
		// comes before the Break in the data flow. The order is part of the comparison.
		EXPECT_EQ(ListMessages(Log), Case.Messages);
		EXPECT_EQ(Blueprint->Status, Case.Status) << "a note leaves the Blueprint up to date, a warning with warnings";

		// Saved by this editor, the nodes are marked as its own: the file has the flag of both, and the compile is clean.
		UBlueprint* Reloaded = SaveAndReload(Blueprint);
		ASSERT_NE(Reloaded, nullptr);
		// Two for every row, while the pasted text held none, one or two. Saving marks both nodes
		// whatever they had before, which is what makes the messages go away.
		EXPECT_EQ(CountOverridePinFlags(ReadSavedPackageText(*(TEXT("/Game/Compiler/") + Name))), 2);
		FCompilerResultsLog Again;
		FKismetEditorUtilities::CompileBlueprint(Reloaded, EBlueprintCompileOptions::None, &Again);
		EXPECT_EQ(ListMessages(Again), "");
	}
}

// The same broken call is placed beside different things, and the rows ask whether anything among
// them counts as an event. If so, the event graph is compiled and the call's two messages appear;
// if not, the graph is dropped and the log stays empty.
TEST_F(BlueprintCompilerTest, EventGraphsWithoutAnEventAreDroppedBeforeTheirNodesAreValidated)
{
	// Ghost events are disabled, so left out of the compile; with no event left the engine drops the event graphs'
	// function once it is expanded, before it validates its nodes.
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		const char* Messages;
	};
	/** A call of a function that does not exist: with no pins, nothing prunes it, and its validation fails. */
	const auto AddBrokenCall = [](UEdGraph* Graph) {
		AddTestNode<UK2Node_CallFunction>(Graph)->FunctionReference.SetExternalMember(TEXT("NoSuchFunction"),
			FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary")));
	};
	// Shared by the rows in which the call is validated, so that they are seen to give the very
	// same text: an error from the missing function and a warning from the pruning that keeps the
	// node.
	const char* const BrokenCallError =
		"Error: Could not find a function named \"NoSuchFunction\" in 'KismetSystemLibrary'.\nMake sure 'KismetSystemLibrary' has been compiled for  No Such Function\n"
		"Warning: Node  No Such Function . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify IsNodePure "
		"implementation in K2Node Call Function.";
	const FCase Cases[] = {
		{"only the ghost events a new Blueprint starts with", [](UBlueprint*, UEdGraph*) {}, ""},
		{"a ghost event overriding a function the parent class lacks is left out",
			[](UBlueprint*, UEdGraph* Graph) {
				UK2Node_Event* Event = AddEmptyTestNode<UK2Node_Event>(Graph);
				Event->EventReference.SetExternalMember(TEXT("ReceiveNothing"), AActor::StaticClass());
				Event->bOverrideFunction = true;
				Event->AllocateDefaultPins();
				// Made a ghost last, once the event is complete. Without this line the node would
				// be the one that gives "Missing Event 'ReceiveNothing'" in the first table of
				// this suite; as a ghost it is disabled and left out.
				Event->MakeAutomaticallyPlacedGhostNode();
			},
			""},
		{"a node that fails validation beside the ghost events", [&](UBlueprint*, UEdGraph* Graph) { AddBrokenCall(Graph); }, ""},
		{"the same beside an event", [&](UBlueprint*, UEdGraph* Graph) {
				AddCustomEvent(Graph, TEXT("Run"));
				AddBrokenCall(Graph);
			},
			BrokenCallError},
		{"the same beside a key event, which its wired exec output makes an event",
			[&](UBlueprint*, UEdGraph* Graph) {
				UK2Node_InputKey* Key = AddTestNode<UK2Node_InputKey>(Graph);
				Key->InputKey = FKey(TEXT("SpaceBar"));
				// The wire on Pressed is what turns the key node into an event when the graph is
				// expanded. The last row leaves the same node unwired, no event comes of it, and
				// the graph is dropped.
				Key->FindPinChecked(TEXT("Pressed"))->MakeLinkTo(AddPrintString(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
				AddBrokenCall(Graph);
			},
			BrokenCallError},
		{"the same in a Blueprint that leaves an interface's event to the engine, which adds an event for it",
			[&](UBlueprint* Blueprint, UEdGraph* Graph) {
				UBlueprint* Interface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), CreatePackage(TEXT("/Game/Compiler/BPI_Pingable")),
					TEXT("BPI_Pingable"), BPTYPE_Interface, UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
				AddFunctionGraph(Interface, TEXT("Ping"));
				FKismetEditorUtilities::CompileBlueprint(Interface);
				// Only the interface is filled in, with no graph for Ping. Ping has no outputs, so
				// it can be an event, and the compiler adds one for it. That added event keeps the
				// event graph alive although the user placed none.
				Blueprint->ImplementedInterfaces.AddDefaulted_GetRef().Interface = Interface->GeneratedClass.Get();
				FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
				AddBrokenCall(Graph);
			},
			BrokenCallError},
		{"the same beside a key event left unwired, which makes none", [&](UBlueprint*, UEdGraph* Graph) {
				AddTestNode<UK2Node_InputKey>(Graph)->InputKey = FKey(TEXT("SpaceBar"));
				AddBrokenCall(Graph);
			},
			""},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Ghosts%d"), Index++));
		UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		// The rows mean something only if a new Blueprint starts with ghost events. Were there
		// none, the first row would pass without having tested anything, so this is asserted
		// before the row adds its own nodes.
		ASSERT_TRUE(Graph->Nodes.ContainsByPredicate([](const UEdGraphNode* Node) { return Node->IsAutomaticallyPlacedGhostNode(); }));
		Case.Build(Blueprint, Graph);
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
		EXPECT_EQ(Blueprint->Status, FString(Case.Messages).IsEmpty() ? BS_UpToDate : BS_Error);
	}
}

TEST_F(BlueprintCompilerTest, EveryWildcardPinOfANodeCompiledAsItIsIsUndetermined)
{
	// A node a handler compiles without expanding it keeps all its pins to the end, where each wildcard left is an error.
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		const char* Messages;
	};
	/** A setter of the Blueprint's integer array Numbers, run from an event: its value input takes what Source gives. */
	const auto SetNumbersFrom = [](UBlueprint* Blueprint, UEdGraph* Graph, UEdGraphPin* Source) {
		FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Numbers"), MakeTestPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::Array));
		// The setter is there to run and to read Source, without which the node under test would
		// be pruned. Its own pins are typed by the variable, so the setter adds no undetermined
		// pins to the log. The variable has to be added before the pins are allocated.
		UK2Node_VariableSet* Setter = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
		Setter->VariableReference.SetSelfMember(TEXT("Numbers"));
		Setter->AllocateDefaultPins();
		Source->MakeLinkTo(RunFromEvent(Graph, Setter)->FindPinChecked(TEXT("Numbers"), EGPD_Input));
	};
	const FCase Cases[] = {
		{"a Make Array read by what runs: its array, then its element, in the order of its pins",
			[&](UBlueprint* Blueprint, UEdGraph* Graph) { SetNumbersFrom(Blueprint, Graph, AddTestNode<UK2Node_MakeArray>(Graph)->GetOutputPin()); },
			"Error: The type of  Array  is undetermined.  Connect something to  Make Array  to imply a specific type.\n"
			"Error: The type of  [ 0]  is undetermined.  Connect something to  Make Array  to imply a specific type."},
		{"a Copy read by what runs: what it copies and the copy",
			[&](UBlueprint* Blueprint, UEdGraph* Graph) {
				// Wired into an integer array, and still undetermined: MakeLinkTo only records the
				// link and does not pass the type on to the Copy.
				SetNumbersFrom(Blueprint, Graph, AddTestNode<UK2Node_Copy>(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue));
			},
			"Error: The type of  Item  is undetermined.  Connect something to  Copy  to imply a specific type.\n"
			"Error: The type of  Return Value  is undetermined.  Connect something to  Copy  to imply a specific type."},
		{"a Make Array nothing that runs reads is left out", [](UBlueprint*, UEdGraph* Graph) { AddTestNode<UK2Node_MakeArray>(Graph); }, ""},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Wildcard%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

// Pruning happens twice, once when a graph is expanded and once when its function is compiled. A
// node that is neither pure nor has exec pins is warned of at a pruning that meets it, so the
// number of equal warnings tells how many prunings it lived through.
TEST_F(BlueprintCompilerTest, AnImpureNodeWithoutExecPinsIsKeptWithAWarningAtEachPruning)
{
	struct FCase
	{
		const char* Reason;
		// Takes the Blueprint alone, since most rows add a function graph of their own and do not
		// use the event graph.
		TFunction<void(UBlueprint*)> Build;
		const char* Messages;
	};
	const FCase Cases[] = {
		{"Set Members without a structure has no pins: an entry point when the graph is expanded, warned of when its function is compiled, after the checks",
			[](UBlueprint* Blueprint) { AddTestNode<UK2Node_SetFieldsInStruct>(AddFunctionGraph(Blueprint, TEXT("Setup"))); },
			"Error: No Struct in  Set members in <unknown struct>\n"
			"Error: The   pin must be connected to the struct that you wish to set.\n"
			"Warning: Node  Set members in <unknown struct> . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify "
			"IsNodePure implementation in K2Node Set Fields in Struct."},
		{"the same in an event graph with an event of its own",
			[](UBlueprint* Blueprint) {
				UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
				// The event keeps the event graph from being dropped, so that the node in it is
				// compiled as it is in a function graph.
				AddCustomEvent(Graph, TEXT("Reset"));
				AddTestNode<UK2Node_SetFieldsInStruct>(Graph);
			},
			"Error: No Struct in  Set members in <unknown struct>\n"
			"Error: The   pin must be connected to the struct that you wish to set.\n"
			"Warning: Node  Set members in <unknown struct> . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify "
			"IsNodePure implementation in K2Node Set Fields in Struct."},
		{"a node with an input that nothing links to is warned of when the graph is expanded, then pruned",
			[](UBlueprint* Blueprint) { AddTestNode<UCompilerTestValueNode>(AddFunctionGraph(Blueprint, TEXT("Setup"))); },
			"Warning: Node  Value Node . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify IsNodePure "
			"implementation in Compiler Test Value Node."},
		{"one linked to the function's entry is kept, so warned of at both prunings",
			[](UBlueprint* Blueprint) {
				AddFunctionWithInputs(Blueprint, TEXT("Setup"), {{TEXT("Count"), MakeTestPinType(UEdGraphSchema_K2::PC_Int)}});
				// AddFunctionWithInputs has just added the graph, so it is the last one. The link
				// from the entry's Count to Value is what saves the node at the first pruning. It
				// is then met again at the second, and the same warning is expected twice, where
				// the row above, without the link, has it once.
				UEdGraph* Setup = Blueprint->FunctionGraphs.Last();
				FindTestNode<UK2Node_FunctionEntry>(Setup)->FindPin(TEXT("Count"))->MakeLinkTo(AddTestNode<UCompilerTestValueNode>(Setup)->FindPin(TEXT("Value")));
			},
			"Warning: Node  Value Node . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify IsNodePure "
			"implementation in Compiler Test Value Node.\n"
			"Warning: Node  Value Node . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify IsNodePure "
			"implementation in Compiler Test Value Node."},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_WithoutExec%d"), Index++));
		Case.Build(Blueprint);
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

TEST_F(BlueprintCompilerTest, UndeterminedTypesAreReportedAsEachFunctionIsCompiled)
{
	/** A Set By-Ref Var, its target of no type, run from the exec output Then. */
	const auto AddUntypedSetRunFrom = [](UEdGraphPin* Then) {
		// The new node is put in the graph that Then belongs to, found through the pin, so one
		// helper serves event graphs and function graphs alike.
		Then->MakeLinkTo(AddTestNode<UK2Node_VariableSetRef>(Then->GetOwningNode()->GetGraph())->FindPin(UEdGraphSchema_K2::PN_Execute));
	};
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*)> Build;
		const char* Messages;
	};
	const FCase Cases[] = {
		{"run only by a node that is no event, it starts a chain when the graph is expanded, not when its function is compiled",
			[&](UBlueprint* Blueprint) {
				UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
				AddCustomEvent(Graph, TEXT("Reset"));
				// The start node counts as an entry point during the expansion, but no event leads
				// to it when the function is compiled. The untyped setter is pruned with it before
				// types are checked, and nothing is reported.
				AddUntypedSetRunFrom(AddTestNode<UCompilerTestStartNode>(Graph)->FindPin(UEdGraphSchema_K2::PN_Then));
			},
			""},
		{"an input key node is expanded into an event, which runs it when the function is compiled",
			[&](UBlueprint* Blueprint) {
				UK2Node_InputKey* Key = AddTestNode<UK2Node_InputKey>(FBlueprintEditorUtils::FindEventGraph(Blueprint));
				Key->InputKey = FKey(TEXT("SpaceBar"));
				// The wired key node becomes a real event, so the setter survives both prunings
				// and its two wildcard pins are reported. Apart from what runs it, the setter is
				// the same as in the row above.
				AddUntypedSetRunFrom(Key->FindPin(TEXT("Pressed")));
			},
			"Error: The type of  Target  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.\n"
			"Error: The type of  Value  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type."},
		{"a function's types are checked after every graph's nodes and after its second pruning's warnings, whatever the order of its nodes",
			[&](UBlueprint* Blueprint) {
				// The expected order shows the stages. First come the validation errors of both
				// graphs, two for each Set Members node. Then Setup is compiled, with its pruning
				// warning and after it the two undetermined pins, although the untyped setter was
				// placed before the Set Members node. The warning of Teardown comes last, as that
				// function is compiled after Setup.
				UEdGraph* Setup = AddFunctionGraph(Blueprint, TEXT("Setup"));
				AddUntypedSetRunFrom(FindTestNode<UK2Node_FunctionEntry>(Setup)->FindPin(UEdGraphSchema_K2::PN_Then));
				AddTestNode<UK2Node_SetFieldsInStruct>(Setup);
				AddTestNode<UK2Node_SetFieldsInStruct>(AddFunctionGraph(Blueprint, TEXT("Teardown")));
			},
			"Error: No Struct in  Set members in <unknown struct>\n"
			"Error: The   pin must be connected to the struct that you wish to set.\n"
			"Error: No Struct in  Set members in <unknown struct>\n"
			"Error: The   pin must be connected to the struct that you wish to set.\n"
			"Warning: Node  Set members in <unknown struct> . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify "
			"IsNodePure implementation in K2Node Set Fields in Struct.\n"
			"Error: The type of  Target  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.\n"
			"Error: The type of  Value  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.\n"
			"Warning: Node  Set members in <unknown struct> . The node won't be pruned as isolated one. The node is not pure, but it has no exec pin(s). Verify "
			"IsNodePure implementation in K2Node Set Fields in Struct."},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_Undetermined%d"), Index++));
		Case.Build(Blueprint);
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

namespace
{
	/** A setter of a new member variable Name of Type, run from an event: its value input takes what Source gives. */
	void SetVariableFrom(UBlueprint* Blueprint, UEdGraph* Graph, const TCHAR* Name, const FEdGraphPinType& Type, UEdGraphPin* Source)
	{
		// The variable comes first because the setter's value pin is built from it. The setter is
		// then run from an event, so whatever Source belongs to is read by something that runs and
		// is not pruned.
		FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, Type);
		UK2Node_VariableSet* Setter = AddEmptyTestNode<UK2Node_VariableSet>(Graph);
		Setter->VariableReference.SetSelfMember(Name);
		Setter->AllocateDefaultPins();
		Source->MakeLinkTo(RunFromEvent(Graph, Setter)->FindPinChecked(Name, EGPD_Input));
	}
}

// These nodes are meant to be replaced by others when the graph is expanded, so the compiler has
// no handler for them as they are. When the replacement fails, the node is still there at the
// later stages, and each of the two that look for a handler reports it. Every row with messages
// therefore ends in the same line twice.
TEST_F(BlueprintCompilerTest, ANodeWhoseExpansionFailsStaysWhereNoHandlerCompilesIt)
{
	// The expansion reports its error and leaves the node in place, linked: the function keeps what reads it, and finds no
	// handler for it as it is precompiled (after the undetermined types) and again as its nets are registered.
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		const char* Messages;
	};
	const FCase Cases[] = {
		{"a count of the entries of no enum, read by what runs",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				SetVariableFrom(Blueprint, Graph, TEXT("Count"), MakeTestPinType(UEdGraphSchema_K2::PC_Int),
					AddTestNode<UK2Node_GetNumEnumEntries>(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue));
			},
			"Error: Get number of entries in (bad enum)  must have a valid enum defined\n"
			"Error: Unexpected node type K2Node_GetNumEnumEntries encountered at  Get number of entries in (bad enum)\n"
			"Error: Unexpected node type K2Node_GetNumEnumEntries encountered at  Get number of entries in (bad enum)"},
		{"the same read by nothing is pruned before it is expanded", [](UBlueprint*, UEdGraph* Graph) { AddTestNode<UK2Node_GetNumEnumEntries>(Graph); }, ""},
		{"a To Text with nothing to convert keeps its wildcard, reported first",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// The result goes to a text variable, so the node is read. Its input has nothing
				// linked, which stops the expansion and leaves the Value pin a wildcard; that is
				// reported before the handler errors.
				SetVariableFrom(Blueprint, Graph, TEXT("Label"), MakeTestPinType(UEdGraphSchema_K2::PC_Text),
					AddTestNode<UK2Node_GenericToText>(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue));
			},
			"Error: Input pin is not linked to a value.\n"
			"Error: The type of  Value  is undetermined.  Connect something to  To Text  to imply a specific type.\n"
			"Error: Unexpected node type K2Node_GenericToText encountered at  To Text\n"
			"Error: Unexpected node type K2Node_GenericToText encountered at  To Text"},
		{"a loop over no enum, run: its expansion gives the node's own check, which its validation gives again",
			[](UBlueprint*, UEdGraph* Graph) { RunFromEvent(Graph, AddTestNode<UK2Node_ForEachElementInEnum>(Graph)); },
			"Error: No Enum in  ForEach UNKNOWN\n"
			"Error: No Enum in  ForEach UNKNOWN\n"
			"Error: Unexpected node type K2Node_ForEachElementInEnum encountered at  ForEach UNKNOWN\n"
			"Error: Unexpected node type K2Node_ForEachElementInEnum encountered at  ForEach UNKNOWN"},
		{"an Ease of no type names no function to call: left whole, every wildcard pin of it is undetermined",
			[](UBlueprint* Blueprint, UEdGraph* Graph) {
				// Result is linked to a double, and it is listed as undetermined along with A and
				// B. The link does not type the node by itself, and as it was not expanded, all
				// three of its wildcard pins are still there.
				SetVariableFrom(Blueprint, Graph, TEXT("Blend"), MakeTestPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double),
					AddTestNode<UK2Node_EaseFunction>(Graph)->FindPinChecked(TEXT("Result")));
			},
			"Error: BaseAsyncTask: Type not supported or not initialized.  Ease\n"
			"Error: The type of  A  is undetermined.  Connect something to  Ease  to imply a specific type.\n"
			"Error: The type of  B  is undetermined.  Connect something to  Ease  to imply a specific type.\n"
			"Error: The type of  Result  is undetermined.  Connect something to  Ease  to imply a specific type.\n"
			"Error: Unexpected node type K2Node_EaseFunction encountered at  Ease\n"
			"Error: Unexpected node type K2Node_EaseFunction encountered at  Ease"},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_FailedExpansion%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

// A by-reference input without a wire is found late, when values are bound to the function's
// variables. That happens after every function has been precompiled, so this error stands last
// even when it belongs to the function that was compiled first.
TEST_F(BlueprintCompilerTest, AnInvalidInputValueIsReportedAsTheNetsAreRegisteredOnceEveryFunctionIsPrecompiled)
{
	const auto AddClearTimer = [](UEdGraph* Graph) { return AddCall(Graph, FindNativeFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("K2_ClearAndInvalidateTimerHandle"))); };
	// Shared by two rows and joined to the messages expected before it. That is why Messages is a
	// std::string here and not the plain character pointer of the other tables: the text is put
	// together while the test runs.
	const char* const InvalidHandle = "Error: The current value of the ' Handle ' pin is invalid: 'Handle' in action 'Clear and Invalidate Timer by Handle' must have an input "
									  "wired into it (\"by ref\" params expect a valid input to operate on).";
	struct FCase
	{
		const char* Reason;
		TFunction<void(UBlueprint*, UEdGraph*)> Build;
		std::string Messages;
	};
	const FCase Cases[] = {
		{"after the undetermined types of a function compiled after its own",
			[&](UBlueprint* Blueprint, UEdGraph* Graph) {
				// The call with the invalid input is in the event graph, the untyped setter in the
				// function Setup. Were each function finished before the next one started, the
				// order would tell of the event graph first; the expected log has Setup's types
				// first and the handle last.
				RunFromEvent(Graph, AddClearTimer(Graph));
				UEdGraph* Setup = AddFunctionGraph(Blueprint, TEXT("Setup"));
				FindTestNode<UK2Node_FunctionEntry>(Setup)->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(
					AddTestNode<UK2Node_VariableSetRef>(Setup)->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
			},
			std::string("Error: The type of  Target  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.\n"
						"Error: The type of  Value  is undetermined.  Connect something to  Set By-Ref Var  to imply a specific type.\n")
				+ InvalidHandle},
		{"after the messages of precompiling its function, the node no handler compiles among them",
			[&](UBlueprint* Blueprint, UEdGraph* Graph) {
				SetVariableFrom(Blueprint, Graph, TEXT("Count"), MakeTestPinType(UEdGraphSchema_K2::PC_Int),
					AddTestNode<UK2Node_GetNumEnumEntries>(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue));
				// Both chains are in the event graph here, each with an event of its own. The
				// failed count is reported by its expansion and twice for its missing handler, and
				// the unwired handle comes after all three.
				RunFromEvent(Graph, AddClearTimer(Graph));
			},
			std::string("Error: Get number of entries in (bad enum)  must have a valid enum defined\n"
						"Error: Unexpected node type K2Node_GetNumEnumEntries encountered at  Get number of entries in (bad enum)\n"
						"Error: Unexpected node type K2Node_GetNumEnumEntries encountered at  Get number of entries in (bad enum)\n")
				+ InvalidHandle},
		{"not of a call run only by a node that is no event: the function's second pruning leaves it out",
			[&](UBlueprint*, UEdGraph* Graph) {
				AddCustomEvent(Graph, TEXT("Reset"));
				// The Reset event gives the graph something to compile but is not wired to the
				// call. The start node is no event, so the second pruning takes away the call with
				// its unwired Handle before its inputs are looked at.
				AddTestNode<UCompilerTestStartNode>(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(
					AddClearTimer(Graph)->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
			},
			""},
	};

	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		UBlueprint* Blueprint = MakeActorBlueprint(*FString::Printf(TEXT("BP_InvalidValue%d"), Index++));
		Case.Build(Blueprint, FBlueprintEditorUtils::FindEventGraph(Blueprint));
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		EXPECT_EQ(ListMessages(Log), Case.Messages);
	}
}

// A plain TEST and not one of the fixture, because it works on the sample project on disk instead
// of a project made for the test. It therefore has to set the project path and load the modules
// itself.
TEST(BlueprintCompilerSampleTest, TheSampleProjectsBlueprintsCompileWithoutErrors)
{
	// The path belongs to the whole process, so the earlier value is kept and put back at the end
	// for the tests that run later. It is empty if no project was set before.
	const FString PreviousProjectFile = FPaths::IsProjectFilePathSet() ? FPaths::GetProjectFilePath() : FString();
	// Has to come before the loads below: their /Game paths are resolved against the content of
	// the project that is set at the time.
	FPaths::SetProjectFilePath(TEXT(ORLIX_SOURCE_DIR "/Samples/DemoProject/DemoProject.uproject"));
	LoadEditorModules();
	// Each path is the package followed by the name of the asset in it. The list covers several
	// kinds of Blueprint: actors, an animation Blueprint, a widget Blueprint and an interface.
	for (const TCHAR* Path : {TEXT("/Game/Blueprints/BP_Door.BP_Door"), TEXT("/Game/Blueprints/BP_Hero.BP_Hero"), TEXT("/Game/Characters/ABP_Hero.ABP_Hero"),
			 TEXT("/Game/UI/WBP_HUD.WBP_HUD"), TEXT("/Game/Blueprints/BP_HeroScout.BP_HeroScout"), TEXT("/Game/Blueprints/BP_GameMode.BP_GameMode"),
			 TEXT("/Game/Blueprints/BPI_Interactable.BPI_Interactable")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Path));
		UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, Path);
		ASSERT_NE(Blueprint, nullptr);
		FCompilerResultsLog Log;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
		// Stricter than the test's name says: a Blueprint that compiles with plain warnings would
		// have the status BS_UpToDateWithWarnings and would not pass. On failure the messages are
		// printed with their severities.
		EXPECT_EQ(Blueprint->Status, BS_UpToDate) << TCHAR_TO_UTF8(*DescribeMessages(Log));
	}
	FPaths::SetProjectFilePath(PreviousProjectFile);
}
