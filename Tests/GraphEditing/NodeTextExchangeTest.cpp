/*
 * Exercises the exchange of graph nodes as text: nodes are exported, the text is imported into
 * another graph or the same one, and the copies are compared with the originals. Several tests
 * follow that path through Export, Import and then ExpectSameNodes or DescribeLinks, which rely on
 * the copies coming back in the order of the text. Others feed hand-written text, broken text or
 * single pin records. The fixture makes a source and a destination Blueprint with the same two
 * variables, so nodes that refer to a variable by name find it on both sides.
 */
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_StateResult.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "AnimationStateGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationStateMachineSchema.h"
#include "AssetTestUtils.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_Event.h"
#include "K2Node_ExecutionSequence.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_Self.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "ScopedTransaction.h"
#include "StringPrinters.h"
#include "UObject/UObjectHash.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	// The set drops duplicates and keeps the order of insertion, since nothing is removed from it.
	// The tests that compare nodes by index build on that order.
	FString Export(const TArray<UEdGraphNode*>& Nodes)
	{
		TSet<UObject*> Set;
		for (UEdGraphNode* Node : Nodes)
		{
			Set.Add(Node);
		}
		FString Text;
		FEdGraphUtilities::ExportNodesToText(Set, Text);
		return Text;
	}

	/**
	 * Text written for the original nodes, as the copies in Into write it: the path of the graph and the names of the
	 * copies, which a node keeps unless the graph already holds one of its name (as the destination's own events and
	 * root do), when it is named afresh there.
	 */
	FString AsCopiedInto(const FString& Text, const UEdGraph* From, const UEdGraph* Into, const TArray<UEdGraphNode*>& Original, const TArray<UEdGraphNode*>& Copy)
	{
		// The graph's path comes first. It is the front part of its nodes' export paths, so after
		// this step just their last part, the node's name, is left to change.
		FString Out = Text.Replace(*From->GetPathName(), *Into->GetPathName(), ESearchCase::CaseSensitive);
		// Stops at the shorter array, so a paste that returned too few nodes shows up as a
		// difference in the text and not as a read past the end.
		for (int32 Index = 0; Index < Original.Num() && Index < Copy.Num(); ++Index)
		{
			const FString Old = Original[Index]->GetName();
			const FString New = Copy[Index]->GetName();
			// The node's own name, its export path's last part and the links to its pins.
			const TPair<const TCHAR*, const TCHAR*> Forms[] = {{TEXT("Name=\""), TEXT("\"")}, {TEXT("."), TEXT("'")}, {TEXT("("), TEXT(" ")}, {TEXT(","), TEXT(" ")}};
			// The old name is matched together with the characters around it, so that it is not
			// found inside a longer one. For K2Node_Knot_1 the link form has an opening bracket
			// before it and a space after it, which leaves K2Node_Knot_10 alone.
			for (const TPair<const TCHAR*, const TCHAR*>& Form : Forms)
			{
				Out.ReplaceInline(*(Form.Key + Old + Form.Value), *(Form.Key + New + Form.Value), ESearchCase::CaseSensitive);
			}
		}
		return Out;
	}

	TArray<UEdGraphNode*> Import(UEdGraph* Graph, const FString& Text)
	{
		// The importer fills a set, and Array lists its elements in the order they were added.
		// That is what makes Copy[3] the counterpart of Original[3] when the importer adds nodes
		// in text order.
		TSet<UEdGraphNode*> Imported;
		FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
		return Imported.Array();
	}

	/** Every link of the nodes as "Node.Pin->Node.Pin", nodes named by their index among Nodes (or "outside"). */
	FString DescribeLinks(const TArray<UEdGraphNode*>& Nodes)
	{
		// A link inside the group shows up twice, once from each end, so a missing half is visible
		// in the result. Two linked nodes give "0.then->1.execute;1.execute->0.then;", and a group
		// without links gives an empty string.
		FString Text;
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			for (const UEdGraphPin* Pin : Nodes[Index]->Pins)
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					const int32 Other = Nodes.IndexOfByKey(Linked->GetOwningNode());
					// The string made by FromInt is a temporary, but it lives until the end of
					// this statement, so its characters are still there while Printf reads them.
					Text += FString::Printf(TEXT("%d.%s->%s.%s;"), Index, *Pin->PinName.ToString(),
						Other == INDEX_NONE ? TEXT("outside") : *FString::FromInt(Other), *Linked->PinName.ToString());
				}
			}
		}
		return Text;
	}

	// Sets the function before the pins are made, as the pins are built from its signature. X is
	// the horizontal position; the vertical one stays as created.
	UK2Node_CallFunction* AddCall(UEdGraph* Graph, const TCHAR* ClassPath, const TCHAR* FunctionName, int32 X)
	{
		UClass* Owner = FindObject<UClass>(nullptr, ClassPath);
		UFunction* Function = Owner ? Owner->FindFunctionByName(FunctionName) : nullptr;
		// A misspelt class or function name in a test stops here and does not go on as a node
		// without a function.
		check(Function);
		UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
		Call->SetFromFunction(Function);
		Call->NodePosX = X;
		Call->CreateNewGuid();
		Call->AllocateDefaultPins();
		return Call;
	}

	// Shared by getter and setter nodes, which both hold a VariableReference. The reference is set
	// before the pins are made because the value pin takes its name and type from the variable, so
	// the Blueprint must already have that variable.
	template <typename T>
	T* AddVariableNode(UEdGraph* Graph, const TCHAR* Variable, int32 X)
	{
		T* Node = AddEmptyTestNode<T>(Graph);
		Node->VariableReference.SetSelfMember(Variable);
		Node->NodePosX = X;
		Node->CreateNewGuid();
		Node->AllocateDefaultPins();
		return Node;
	}

	// Goes by the graph's name and returns null when no function graph has it, so it is meant to
	// be handed an animation Blueprint.
	UEdGraph* FindAnimGraph(const UBlueprint* Blueprint)
	{
		for (UEdGraph* Graph : Blueprint->FunctionGraphs)
		{
			if (Graph->GetFName() == K2::GN_AnimGraph)
			{
				return Graph;
			}
		}
		return nullptr;
	}

	class NodeTextExchangeTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			// The running number keeps package names apart, because this fixture has no TearDown
			// that unloads them: the first test uses BP_CopySource0, the next BP_CopySource1.
			Source = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_CopySource%d"), Counter), AActor::StaticClass());
			Destination = MakeTestBlueprint(*FString::Printf(TEXT("/Game/BP_CopyDestination%d"), Counter), AActor::StaticClass());
			// Just the destination is cleared. BuildEventGraph takes the first node of the
			// source's event graph as its BeginPlay event, so the source has to keep its starting
			// events.
			RemoveStartingEvents(Destination);
			++Counter;
			// Both sides get the same names and types, as a pasted variable node refers to its
			// variable by name in the Blueprint it lands in.
			for (UBlueprint* Blueprint : {Source, Destination})
			{
				FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsInAir"), MakeTestPinType(K2::PC_Boolean), TEXT("true"));
				FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Targets"), MakeTestPinType(K2::PC_String, NAME_None, nullptr, EPinContainerType::Array));
			}
		}

		/**
		 * One node of every Blueprint kind, linked and given values:
		 *
		 *   [BeginPlay] -> [Branch] --then--> (knot) -> [Print "Hi, \"you\" (1)"]
		 *                    ^  else --> [Sequence] -> [ForEachLoop over Targets]      [Custom event (Amount: int)]
		 *   [Get bIsInAir] --+                   \--> [Set bIsInAir]                    [Self] -> [Cast to Actor]
		 *   [Comment around them]
		 */
		TArray<UEdGraphNode*> BuildEventGraph(UEdGraph* Graph)
		{
			// Expects the graph's first node to be an event, which the static cast does not
			// verify. Call this on the event graph of a Blueprint that still has its starting
			// events, and before other nodes are put in front of them.
			UK2Node_Event* BeginPlay = static_cast<UK2Node_Event*>(Graph->Nodes[0].Get());
			BeginPlay->SetEnabledState(ENodeEnabledState::Enabled);
			UK2Node_IfThenElse* Branch = AddTestNode<UK2Node_IfThenElse>(Graph, 200, 0);
			UK2Node_Knot* Knot = AddTestNode<UK2Node_Knot>(Graph, 350, -20);
			UK2Node_CallFunction* Print = AddCall(Graph, TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"), 500);
			// Quotes, commas and brackets have a meaning in the text form. This value comes back
			// whole only if the writer escapes its quotes and the reader takes the brackets and
			// the comma inside them as plain characters.
			Print->FindPinChecked(TEXT("InString"))->DefaultValue = TEXT("Hi, \"you\" (1)");
			// Differs from the value of a new node, so the test can tell that the property was
			// carried over.
			Print->AdvancedPinDisplay = ENodeAdvancedPins::Shown;
			UK2Node_VariableGet* Get = AddVariableNode<UK2Node_VariableGet>(Graph, TEXT("bIsInAir"), 50);
			UK2Node_VariableSet* Set = AddVariableNode<UK2Node_VariableSet>(Graph, TEXT("bIsInAir"), 600);
			// Made again as a paste makes it: its target goes after its output.
			Set->ReconstructNode();
			UK2Node_ExecutionSequence* Sequence = AddTestNode<UK2Node_ExecutionSequence>(Graph, 400, 200);
			// Made without pins, because they mirror those of the macro and can be built only once
			// the macro graph is set.
			UK2Node_MacroInstance* ForEach = AddEmptyTestNode<UK2Node_MacroInstance>(Graph);
			// The macros come from engine content, so this may load a package and not just look
			// one up. The two checks stop the run if the Blueprint or its loop macro is absent.
			UBlueprint* Macros = LoadObject<UBlueprint>(nullptr, TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"));
			check(Macros);
			const TObjectPtr<UEdGraph>* ForEachGraph = Macros->MacroGraphs.FindByPredicate([](const UEdGraph* Macro) { return Macro->GetName() == TEXT("ForEachLoop"); });
			check(ForEachGraph);
			ForEach->SetMacroGraph(*ForEachGraph);
			ForEach->CreateNewGuid();
			ForEach->AllocateDefaultPins();
			UK2Node_CustomEvent* Custom = AddTestNode<UK2Node_CustomEvent>(Graph, 0, 400);
			Custom->CustomFunctionName = TEXT("OnLanded");
			// An event's parameters leave the node, so the pin is an output although the event
			// receives the value.
			Custom->CreateUserDefinedPin(TEXT("Amount"), MakeTestPinType(K2::PC_Int), EGPD_Output);
			UK2Node_Self* Self = AddTestNode<UK2Node_Self>(Graph, 0, 600);
			UK2Node_DynamicCast* Cast = AddEmptyTestNode<UK2Node_DynamicCast>(Graph);
			// Set before the pins are made, since the cast's result pin is typed by the target
			// class.
			Cast->TargetType = AActor::StaticClass();
			Cast->CreateNewGuid();
			Cast->AllocateDefaultPins();
			UEdGraphNode_Comment* Comment = AddTestNode<UEdGraphNode_Comment>(Graph, -50, -100);
			// Holds quotes and a line break. The break must be escaped in the text, where a
			// property takes one line.
			Comment->NodeComment = TEXT("Start up, \"quoted\"\nsecond line");
			Comment->NodeWidth = 900;
			Comment->CommentColor = FLinearColor(0.25f, 0.5f, 1.0f, 1.0f);

			BeginPlay->FindPinChecked(K2::PN_Then)->MakeLinkTo(Branch->GetExecPin());
			Get->FindPinChecked(TEXT("bIsInAir"))->MakeLinkTo(Branch->FindPinChecked(K2::PN_Condition));
			Branch->GetThenPin()->MakeLinkTo(Knot->GetInputPin());
			Knot->GetOutputPin()->MakeLinkTo(Print->GetExecPin());
			Branch->FindPinChecked(K2::PN_Else)->MakeLinkTo(Sequence->GetExecPin());
			// Pin 0 is the sequence's exec input, so 1 and 2 are its first two outputs.
			Sequence->Pins[1]->MakeLinkTo(ForEach->FindPinChecked(TEXT("Exec")));
			Sequence->Pins[2]->MakeLinkTo(Set->GetExecPin());
			Self->Pins[0]->MakeLinkTo(Cast->GetCastSourcePin());
			// A link made pin to pin tells no node; the knot takes the type of its wires once told, as wiring in the editor tells it.
			Knot->PinConnectionListChanged(Knot->GetInputPin());
			Cast->PinConnectionListChanged(Cast->GetCastSourcePin());
			// The tests address nodes by their place in this list, for example 3 for the print
			// call, 5 for the setter, 8 for the custom event and 11 for the comment. A new node
			// belongs at the end, so that these numbers stay valid.
			return {BeginPlay, Branch, Knot, Print, Get, Set, Sequence, ForEach, Custom, Self, Cast, Comment};
		}

		FScopedTestProject Project;
		UBlueprint* Source = nullptr;
		UBlueprint* Destination = nullptr;
		// One value for the whole process: googletest builds a new fixture object for each test,
		// and an ordinary member would start at 0 again.
		static inline int32 Counter = 0;
	};

	// Compares the two lists pair by pair, so Copy must be in the order of Original. An ASSERT in
	// here ends this function alone, and the calling test goes on after it.
	void ExpectSameNodes(const TArray<UEdGraphNode*>& Original, const TArray<UEdGraphNode*>& Copy, const UEdGraph* Into)
	{
		ASSERT_EQ(Copy.Num(), Original.Num());
		for (int32 Index = 0; Index < Original.Num(); ++Index)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Original[Index]->GetName()));
			const UEdGraphNode* From = Original[Index];
			const UEdGraphNode* To = Copy[Index];
			EXPECT_EQ(To->GetClass(), From->GetClass());
			EXPECT_EQ(To->GetOuter(), Into);
			// Having the graph as outer is not enough: the graph must also list the node.
			EXPECT_TRUE(Into->Nodes.Contains(To));
			EXPECT_EQ(To->NodePosX, From->NodePosX);
			EXPECT_EQ(To->NodePosY, From->NodePosY);
			EXPECT_EQ(To->NodeComment, From->NodeComment);
			// The import is expected to keep node GUIDs, and the pin ids below, as the text gives
			// them. Links are written with pin ids, so a pin that took a new one could not be
			// found by them.
			EXPECT_EQ(To->NodeGuid, From->NodeGuid);
			// Fatal, because the loop below uses one index for both pin arrays.
			ASSERT_EQ(To->Pins.Num(), From->Pins.Num());
			for (int32 PinIndex = 0; PinIndex < From->Pins.Num(); ++PinIndex)
			{
				const UEdGraphPin* A = From->Pins[PinIndex];
				const UEdGraphPin* B = To->Pins[PinIndex];
				SCOPED_TRACE(TCHAR_TO_UTF8(*A->PinName.ToString()));
				EXPECT_EQ(B->PinName, A->PinName);
				EXPECT_EQ(B->PinId, A->PinId);
				EXPECT_EQ(B->Direction, A->Direction);
				// A target naming the Blueprint copied from names the one pasted into.
				FEdGraphPinType Expected = A->PinType;
				// Applies when the pin is typed by the source Blueprint's own generated class.
				// Other types, such as AActor, are left alone and must come back unchanged.
				if (const UBlueprint* FromBlueprint = From->GetTypedOuter<UBlueprint>(); FromBlueprint && Expected.PinSubCategoryObject.Get() == FromBlueprint->GeneratedClass.Get())
				{
					Expected.PinSubCategoryObject = Into->GetTypedOuter<UBlueprint>()->GeneratedClass;
				}
				EXPECT_TRUE(B->PinType == Expected);
				EXPECT_EQ(B->DefaultValue, A->DefaultValue);
				EXPECT_EQ(B->DefaultObject, A->DefaultObject);
				EXPECT_EQ(B->bHidden, A->bHidden);
				EXPECT_EQ(B->bAdvancedView, A->bAdvancedView);
				EXPECT_TRUE(B->PinFriendlyName.EqualTo(A->PinFriendlyName));
			}
		}
		EXPECT_EQ(DescribeLinks(Copy), DescribeLinks(Original).Replace(TEXT("->outside"), TEXT("")));
	}
}

// Round trip of the whole test graph. The form of the text is checked first, then the copies
// against the originals, then values that live in the node classes and not in their shared base,
// and finally the text of the copies.
TEST_F(NodeTextExchangeTest, EveryBlueprintNodeKindComesBackWithItsClassPinsDefaultsLinksAndValues)
{
	const TArray<UEdGraphNode*> Original = BuildEventGraph(FBlueprintEditorUtils::FindEventGraph(Source));
	const FString Text = Export(Original);
	// Fixes the exact form of an opening line: the class path, the node's name, then class and
	// object path together.
	EXPECT_TRUE(Text.StartsWith(FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"%s\" ExportPath=\"/Script/BlueprintGraph.K2Node_Event'%s'\"\n"),
		*Original[0]->GetName(), *Original[0]->GetPathName())))
		<< TCHAR_TO_UTF8(*Text.Left(400));
	// The members of a pin type are written even when they are empty, as an empty string or None.
	EXPECT_TRUE(Text.Contains(TEXT("PinType.PinCategory=\"exec\",PinType.PinSubCategory=\"\",PinType.PinSubCategoryObject=None,")));
	// BeginPlay's link to the branch: the other node's name, a space and the pin id as plain
	// digits. A comma follows each entry, the last one included.
	EXPECT_TRUE(Text.Contains(FString::Printf(TEXT("LinkedTo=(%s %s,)"), *Original[1]->GetName(), *Original[1]->Pins[0]->PinId.ToString(EGuidFormats::Digits))));
	EXPECT_TRUE(Text.Contains(TEXT("CustomProperties UserDefinedPin (")));

	UEdGraph* Into = FBlueprintEditorUtils::FindEventGraph(Destination);
	const int32 NodesBefore = Into->Nodes.Num();
	const TArray<UEdGraphNode*> Copy = Import(Into, Text);
	ExpectSameNodes(Original, Copy, Into);
	// The copies come on top of what was there, and nothing is replaced or merged.
	EXPECT_EQ(Into->Nodes.Num(), NodesBefore + Original.Num());

	const UK2Node_CallFunction* Print = Cast<UK2Node_CallFunction>(Copy[3]);
	ASSERT_NE(Print, nullptr);
	// Compares function objects, so the reference must have been resolved and not just its name
	// carried over.
	EXPECT_EQ(Print->GetTargetFunction(), Cast<UK2Node_CallFunction>(Original[3])->GetTargetFunction());
	EXPECT_EQ(Print->AdvancedPinDisplay, ENodeAdvancedPins::Shown);
	EXPECT_EQ(Cast<UK2Node_VariableSet>(Copy[5])->GetVarName(), FName(TEXT("bIsInAir")));
	EXPECT_EQ(Cast<UK2Node_MacroInstance>(Copy[7])->GetMacroGraph(), Cast<UK2Node_MacroInstance>(Original[7])->GetMacroGraph());
	const UK2Node_CustomEvent* Custom = Cast<UK2Node_CustomEvent>(Copy[8]);
	EXPECT_EQ(Custom->CustomFunctionName, FName(TEXT("OnLanded")));
	// Fatal, as the next line reads element 0.
	ASSERT_EQ(Custom->UserDefinedPins.Num(), 1);
	EXPECT_EQ(Custom->UserDefinedPins[0]->PinName, FName(TEXT("Amount")));
	EXPECT_EQ(Cast<UK2Node_DynamicCast>(Copy[10])->TargetType.Get(), AActor::StaticClass());
	const UEdGraphNode_Comment* Comment = Cast<UEdGraphNode_Comment>(Copy[11]);
	EXPECT_EQ(Comment->CommentColor, FLinearColor(0.25f, 0.5f, 1.0f, 1.0f));
	EXPECT_EQ(Comment->NodeWidth, 900);

	// The targets that name the Blueprint's class name that of the Blueprint pasted into.
	const FString SourceClass = Source->GeneratedClass->GetPathName();
	// Comparing the entire text catches differences in properties that no check above names. For
	// that, the original's text is first brought to the destination's graph path, node names and
	// generated class.
	EXPECT_EQ(Export(Copy), AsCopiedInto(Text, Original[0]->GetGraph(), Into, Original, Copy)
		.Replace(*SourceClass, *Into->GetTypedOuter<UBlueprint>()->GeneratedClass->GetPathName(), ESearchCase::CaseSensitive))
		<< "the copy writes the same text";
}

// The text holds a function's entry and its result. What arrives depends on the graph it goes
// into: another function takes the result but no second entry, and an event graph takes neither.
TEST_F(NodeTextExchangeTest, AFunctionsResultIsPastedWithItsUserPinsAndItsEntryNeverIs)
{
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Source, TEXT("ComputeSpeed"), UEdGraph::StaticClass(), K2::StaticClass());
	// Registers the new graph as a function of the Blueprint. The test does not make an entry node
	// itself, so one has to exist after this call for the lookup below to succeed.
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Source, Function, true, nullptr);
	UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Function);
	UK2Node_FunctionResult* Result = FindOrAddTestFunctionResult(Function);
	ASSERT_TRUE(Entry && Result);
	// Directions are seen from the node: a parameter comes out of the entry, and a return value
	// goes into the result.
	Entry->CreateUserDefinedPin(TEXT("Distance"), MakeTestPinType(K2::PC_Real), EGPD_Output);
	Result->CreateUserDefinedPin(TEXT("Speed"), MakeTestPinType(K2::PC_Real), EGPD_Input);
	Entry->FindPinChecked(K2::PN_Then)->MakeLinkTo(Result->GetExecPin());
	Entry->FindPinChecked(TEXT("Distance"))->MakeLinkTo(Result->FindPinChecked(TEXT("Speed")));
	const FString Text = Export({Entry, Result});

	// Into another function: the entry is not duplicated, so its links go; a second result is fine.
	UEdGraph* Into = FBlueprintEditorUtils::CreateNewGraph(Destination, TEXT("Other"), UEdGraph::StaticClass(), K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Destination, Into, true, nullptr);
	const TArray<UEdGraphNode*> Copy = Import(Into, Text);
	ASSERT_EQ(Copy.Num(), 1);
	const UK2Node_FunctionResult* Pasted = Cast<UK2Node_FunctionResult>(Copy[0]);
	ASSERT_NE(Pasted, nullptr);
	EXPECT_EQ(Pasted->UserDefinedPins.Num(), 1);
	// Both links of the result led to the entry, so none is left.
	EXPECT_EQ(DescribeLinks(Copy), TEXT(""));
	TArray<UK2Node_FunctionEntry*> Entries;
	Into->GetNodesOfClass(Entries);
	EXPECT_EQ(Entries.Num(), 1) << "the function keeps its one entry";
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Pasted->FunctionReference.GetMemberName().ToString())), "Other") << "it returns from the function it is pasted into";
	EXPECT_TRUE(Pasted->bIsEditable);

	// A further return of that function returns what its first one returns, whatever the text said.
	const_cast<UK2Node_FunctionResult*>(Pasted)->CreateUserDefinedPin(TEXT("Time"), MakeTestPinType(K2::PC_Real), EGPD_Input);
	// The text lists Speed alone, but the result pasted first has Speed and Time by now. The
	// second is expected with both, so its pins have to come from the existing result.
	const TArray<UEdGraphNode*> Second = Import(Into, Text);
	ASSERT_EQ(Second.Num(), 1);
	TArray<FString> SecondPins;
	for (const TSharedPtr<FUserPinInfo>& Info : Cast<UK2Node_FunctionResult>(Second[0])->UserDefinedPins)
	{
		SecondPins.Add(Info->PinName.ToString());
	}
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(SecondPins, TEXT(",")))), "Speed,Time");
	// The list of user pins is just the description; the node must have the actual pin as well.
	EXPECT_NE(Second[0]->FindPin(TEXT("Time")), nullptr);

	// An event graph has no result to return from.
	EXPECT_TRUE(Import(Destination->UbergraphPages[0], Text).IsEmpty());
}

// State machines nest: the node owns a graph, that graph holds states, and each state owns a graph
// again. The test follows the copy down through these levels and checks that the owners it meets
// are the copied objects and not the originals.
TEST_F(NodeTextExchangeTest, AnimNodesAndStateMachinesComeBackWithTheirOwnGraphs)
{
	UAnimBlueprint* From = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_CopySource"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	UAnimBlueprint* To = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_CopyDestination"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	UEdGraph* AnimGraph = FindAnimGraph(From);
	// Making the node also gives it its inner graph, which is used two lines below.
	UAnimGraphNode_StateMachine* Machine = AddTestNode<UAnimGraphNode_StateMachine>(AnimGraph, -300, 0);
	UAnimGraphNode_Root* Root = FindTestNode<UAnimGraphNode_Root>(AnimGraph);
	UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph;
	// The node made with NewObject serves as the template to spawn from. The last argument leaves
	// the new state unselected.
	UAnimStateNode* Idle = FEdGraphSchemaAction_NewStateNode::SpawnNodeFromTemplate<UAnimStateNode>(MachineGraph, NewObject<UAnimStateNode>(MachineGraph), FVector2D(200, 0), false);
	// A link inside the inner graph, between the machine's entry and the state. The copy must have
	// one of its own.
	MachineGraph->EntryNode->Pins[0]->MakeLinkTo(Idle->GetInputPin());
	// A value in the node's runtime struct and not on the editor node. It differs from the
	// default, so it is lost visibly if the struct is not carried over.
	Machine->Node.MaxTransitionsPerFrame = 7;
	Root->Node.SetGroup(TEXT("Upper Body"));

	UEdGraph* Into = FindAnimGraph(To);
	// The root is left out here although it goes into the text, because the comparison is with
	// what arrives.
	const TArray<UEdGraphNode*> Original = {Machine};
	// The output pose goes along in the text, its values with it, but is never pasted: an animation graph has one.
	const FString Text = Export({Machine, Root});
	// The inner graph is written as a nested block, indented by three spaces below the node that
	// owns it.
	EXPECT_TRUE(Text.Contains(TEXT("\n   Begin Object Class=/Script/AnimGraph.AnimationStateMachineGraph Name=\"New State Machine\""))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("LayerGroup=\"Upper Body\""), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
	// The output's only optional pin is its pose: its name and group are the compiler's and the layer's.
	const FString RootText = Export({Root});
	EXPECT_TRUE(RootText.Contains(TEXT("ShowPinForProperties(0)=(PropertyName=\"Result\",PropertyFriendlyName=\"Result\",PropertyTooltip=\"Result\",CategoryName=\"Links\",bShowPin=True)"),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*RootText);
	// Entries are numbered from 0, so the absence of index 1 shows that the list has just one.
	EXPECT_FALSE(RootText.Contains(TEXT("ShowPinForProperties(1)")));
	const TArray<UEdGraphNode*> Copy = Import(Into, Text);
	ExpectSameNodes(Original, Copy, Into);
	TArray<UAnimGraphNode_Root*> Roots;
	Into->GetNodesOfClass(Roots);
	// The graph keeps the root it had, and the one in the text is not added.
	EXPECT_EQ(Roots.Num(), 1);
	EXPECT_EQ(Cast<UAnimGraphNode_StateMachine>(Copy[0])->Node.MaxTransitionsPerFrame, 7);
	// The machine's inner graphs and their nodes take GUIDs of their own (lines below the node's own); the rest is the same.
	const auto WithoutInnerGuids = [](const FString& NodeText)
	{
		TArray<FString> Lines;
		// ParseIntoArray drops empty lines by default. Both texts go through this function, so
		// that does not affect the comparison.
		NodeText.ParseIntoArray(Lines, TEXT("\n"));
		for (FString& Line : Lines)
		{
			const FString Trimmed = Line.TrimStart();
			// The indent is the length lost by trimming. The node's own properties are indented by
			// 3 and those of an inner object by more, so NodeGuid at 3 is still compared while
			// NodeGuid at 6 is masked.
			const bool bInner = Line.Len() - Trimmed.Len() > 3;
			if (bInner && (Trimmed.StartsWith(TEXT("NodeGuid="), ESearchCase::CaseSensitive) || Trimmed.StartsWith(TEXT("GraphGuid="), ESearchCase::CaseSensitive)))
			{
				// Keeps the indent and the key and puts a fixed word in place of the value, so two
				// texts that differ just in these GUIDs compare equal.
				Line = Line.Left(Line.Len() - Trimmed.Len()) + Trimmed.Left(Trimmed.Find(TEXT("="))) + TEXT("=<new>");
			}
		}
		return FString::Join(Lines, TEXT("\n"));
	};
	// Exports the machine alone once more, as the earlier text also holds the root, which has no
	// counterpart among the copies.
	EXPECT_EQ(WithoutInnerGuids(Export(Copy)), WithoutInnerGuids(AsCopiedInto(Export(Original), AnimGraph, Into, Original, Copy))) << "the copy writes the same text";

	const UAnimGraphNode_StateMachine* CopiedMachine = Cast<UAnimGraphNode_StateMachine>(Copy[0]);
	const UAnimationStateMachineGraph* CopiedGraph = CopiedMachine->EditorStateMachineGraph;
	ASSERT_NE(CopiedGraph, nullptr);
	EXPECT_NE(CopiedGraph, MachineGraph) << "the copy has a graph of its own";
	EXPECT_NE(CopiedGraph->GraphGuid, MachineGraph->GraphGuid) << "and a GUID of its own";
	// The outer and the pointer back to the owning node are separate, and both must lead to the
	// copy.
	EXPECT_EQ(CopiedGraph->GetOuter(), CopiedMachine);
	EXPECT_EQ(CopiedGraph->OwnerAnimGraphNode, CopiedMachine);
	ASSERT_EQ(CopiedGraph->Nodes.Num(), MachineGraph->Nodes.Num());
	ASSERT_NE(CopiedGraph->EntryNode, nullptr);
	EXPECT_EQ(CopiedGraph->EntryNode->GetOuter(), CopiedGraph);
	const UAnimStateNode* CopiedIdle = FindTestNode<UAnimStateNode>(CopiedGraph);
	ASSERT_NE(CopiedIdle, nullptr);
	ASSERT_EQ(CopiedGraph->EntryNode->Pins[0]->LinkedTo.Num(), 1);
	// The link must end at the copied state. One that still led to the original would tie the two
	// graphs together.
	EXPECT_EQ(CopiedGraph->EntryNode->Pins[0]->LinkedTo[0], CopiedIdle->GetInputPin());
	ASSERT_NE(CopiedIdle->GetBoundGraph(), nullptr);
	EXPECT_EQ(CopiedIdle->GetBoundGraph()->GetOuter(), CopiedIdle);
	EXPECT_EQ(CopiedIdle->GetBoundGraph()->Nodes.Num(), Idle->GetBoundGraph()->Nodes.Num());

	// A state alone, into the state machine of another Blueprint.
	UAnimationStateMachineGraph* OtherMachine = AddTestNode<UAnimGraphNode_StateMachine>(Into, 0, 300)->EditorStateMachineGraph;
	// In the graph it comes from, the state is linked to the machine's entry. The text holds the
	// state alone, so that link has no other end here.
	const TArray<UEdGraphNode*> States = Import(OtherMachine, Export({Idle}));
	ASSERT_EQ(States.Num(), 1);
	const UAnimStateNode* PastedIdle = Cast<UAnimStateNode>(States[0]);
	ASSERT_NE(PastedIdle, nullptr);
	EXPECT_EQ(PastedIdle->GetOuter(), OtherMachine);
	ASSERT_NE(PastedIdle->GetBoundGraph(), nullptr);
	EXPECT_EQ(PastedIdle->GetBoundGraph()->GetOuter(), PastedIdle);
	EXPECT_EQ(PastedIdle->GetStateName(), Idle->GetStateName());
	// The cast relies on a state's bound graph being an animation state graph. The graph holds its
	// result node by pointer, and the next check makes sure that it leads into the pasted graph.
	ASSERT_NE(static_cast<UAnimationStateGraph*>(PastedIdle->GetBoundGraph())->GetResultNode(), nullptr);
	EXPECT_EQ(static_cast<UAnimationStateGraph*>(PastedIdle->GetBoundGraph())->GetResultNode()->GetOuter(), PastedIdle->GetBoundGraph());
	EXPECT_TRUE(PastedIdle->GetInputPin()->LinkedTo.IsEmpty()) << "the entry's link stayed behind";
}

// Originals and copies share one graph here, so names and links in the text also fit nodes that
// are still there. The copies need fresh names, and their links must go to each other.
TEST_F(NodeTextExchangeTest, PastingIntoTheSameGraphRenamesTakenNamesAndLinksTheCopiesToEachOther)
{
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Source);
	const TArray<UEdGraphNode*> Original = BuildEventGraph(Graph);
	const FString OriginalLinks = DescribeLinks(Original);
	const int32 NodesBefore = Graph->Nodes.Num();
	// Branch, knot and print call are a run in the middle of the chain. Two links lie inside it,
	// while the branch is also linked to BeginPlay, the getter and the sequence, which are not
	// exported.
	const TArray<UEdGraphNode*> Copy = Import(Graph, Export({Original[1], Original[2], Original[3]}));
	ASSERT_EQ(Copy.Num(), 3);
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore + 3);
	for (int32 Index = 0; Index < Copy.Num(); ++Index)
	{
		// Index + 1, because the copied group starts at Original[1].
		EXPECT_NE(Copy[Index]->GetFName(), Original[Index + 1]->GetFName());
		EXPECT_EQ(Copy[Index]->GetClass(), Original[Index + 1]->GetClass());
	}
	// Two links, each described from both ends, with the branch as 0, the knot as 1 and the print
	// call as 2.
	EXPECT_EQ(DescribeLinks(Copy), TEXT("0.then->1.InputPin;1.InputPin->0.then;1.OutputPin->2.execute;2.execute->1.OutputPin;"))
		<< "links to the begin play event, the getter and the sequence stayed behind";
	EXPECT_EQ(DescribeLinks(Original), OriginalLinks) << "the originals keep their links";
}

// Reads a fixture and not text made by Export, so a mistake that writer and reader share cannot
// cancel itself out here.
TEST_F(NodeTextExchangeTest, TextOfTheEngineEditorImports)
{
	FString Text;
	// Fatal, since without the text the checks below would fail for a reason that has nothing to
	// do with the import.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(UTF8_TO_TCHAR(ORLIX_FIXTURES_DIR), TEXT("T3D/EngineEventGraph.t3d"))));
	UEdGraph* Into = FBlueprintEditorUtils::FindEventGraph(Destination);
	const TArray<UEdGraphNode*> Nodes = Import(Into, Text);
	// Fatal, because the checks below use the indexes 0 to 8.
	ASSERT_EQ(Nodes.Num(), 9);
	const TCHAR* const Classes[] = {TEXT("K2Node_Event"), TEXT("K2Node_IfThenElse"), TEXT("K2Node_VariableGet"), TEXT("K2Node_Knot"), TEXT("K2Node_CallFunction"),
		TEXT("K2Node_MacroInstance"), TEXT("EdGraphNode_Comment"), TEXT("K2Node_CustomEvent"), TEXT("K2Node_VariableSet")};
	for (int32 Index = 0; Index < Nodes.Num(); ++Index)
	{
		EXPECT_EQ(Nodes[Index]->GetClass()->GetName(), Classes[Index]);
	}
	// Nodes 6 and 7, the comment and the custom event, have no links and so do not appear.
	EXPECT_EQ(DescribeLinks(Nodes),
		TEXT("0.then->1.execute;1.execute->0.then;1.Condition->2.bIsInAir;1.then->3.InputPin;1.else->5.Exec;2.bIsInAir->1.Condition;3.InputPin->1.then;"
			 "3.OutputPin->4.execute;4.execute->3.OutputPin;5.Exec->1.else;5.LoopBody->8.execute;8.execute->5.LoopBody;"));

	const UK2Node_Event* BeginPlay = Cast<UK2Node_Event>(Nodes[0]);
	EXPECT_EQ(BeginPlay->EventReference.GetMemberName(), FName(TEXT("ReceiveBeginPlay")));
	EXPECT_TRUE(BeginPlay->bOverrideFunction);
	EXPECT_EQ(BeginPlay->NodeGuid.ToString(EGuidFormats::Digits), TEXT("79F528AC9D0622C9EA6E9B414529F7A7"));
	const UEdGraphPin* Else = Nodes[1]->FindPinChecked(K2::PN_Else);
	// The pin's name is "else"; the friendly name is what the user sees and is a field of its own.
	EXPECT_EQ(Else->PinFriendlyName.ToString(), TEXT("false"));
	EXPECT_EQ(Cast<UK2Node_VariableGet>(Nodes[2])->GetVarName(), FName(TEXT("bIsInAir")));
	EXPECT_TRUE(Nodes[2]->FindPinChecked(K2::PN_Self)->bHidden);

	const UK2Node_CallFunction* Print = Cast<UK2Node_CallFunction>(Nodes[4]);
	ASSERT_NE(Print->GetTargetFunction(), nullptr);
	EXPECT_EQ(Print->GetTargetFunction()->GetName(), TEXT("PrintString"));
	EXPECT_EQ(Print->GetDesiredEnabledState(), ENodeEnabledState::DevelopmentOnly);
	EXPECT_EQ(Print->AdvancedPinDisplay, ENodeAdvancedPins::Hidden);
	EXPECT_EQ(Print->FindPinChecked(TEXT("InString"))->DefaultValue, TEXT("Hello"));
	EXPECT_EQ(Print->FindPinChecked(TEXT("InString"))->PinToolTip, TEXT("In String\nString\n\nThe string to log out"));
	EXPECT_TRUE(Print->FindPinChecked(TEXT("bPrintToLog"))->bAdvancedView);
	// Compares struct objects, so the type named in the text must have been resolved.
	EXPECT_EQ(Print->FindPinChecked(TEXT("TextColor"))->PinType.PinSubCategoryObject.Get(), TBaseStructure<FLinearColor>::Get());
	EXPECT_EQ(Print->FindPinChecked(TEXT("Duration"))->PinType.PinSubCategory, K2::PC_Float);

	const UK2Node_MacroInstance* ForEach = Cast<UK2Node_MacroInstance>(Nodes[5]);
	ASSERT_NE(ForEach->GetMacroGraph(), nullptr);
	EXPECT_EQ(ForEach->GetMacroGraph()->GetName(), TEXT("ForEachLoop"));
	EXPECT_EQ(ForEach->GetSourceBlueprint()->GetPathName(), TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"));
	EXPECT_TRUE(ForEach->FindPinChecked(TEXT("Array"))->PinType.IsArray());

	const UEdGraphNode_Comment* Comment = Cast<UEdGraphNode_Comment>(Nodes[6]);
	EXPECT_EQ(Comment->NodeComment, TEXT("Start up"));
	EXPECT_EQ(Comment->NodeWidth, 1024);
	EXPECT_TRUE(Comment->bCommentBubbleVisible);

	const UK2Node_CustomEvent* Landed = Cast<UK2Node_CustomEvent>(Nodes[7]);
	EXPECT_EQ(Landed->CustomFunctionName, FName(TEXT("OnLanded")));
	ASSERT_EQ(Landed->UserDefinedPins.Num(), 1);
	EXPECT_EQ(Landed->UserDefinedPins[0]->PinType.PinCategory, K2::PC_Int);
	EXPECT_EQ(Landed->FindPinChecked(TEXT("Amount"))->Direction, EGPD_Output);
	// The direction is given so that just the input is accepted, the pin that holds the value to
	// be set.
	EXPECT_EQ(Cast<UK2Node_VariableSet>(Nodes[8])->FindPinChecked(TEXT("bIsInAir"), EGPD_Input)->DefaultValue, TEXT("false"));

	// Copied again, a reference is written as the editor writes it: only the members that differ from a new node's.
	const FString Copied = Export(Nodes);
	for (const TCHAR* Line : {TEXT("EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveBeginPlay\")\n"),
			 TEXT("VariableReference=(MemberName=\"bIsInAir\",MemberGuid=F1580F7FCEBF739D4E6D0AF3A4C6A686,bSelfContext=True)\n"),
			 TEXT("FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetSystemLibrary'\",MemberName=\"PrintString\")\n")})
	{
		// Each line is searched from its key to the closing bracket and line break, so a reference
		// written with one member too many fails as well.
		EXPECT_TRUE(Copied.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Line) << " in\n" << TCHAR_TO_UTF8(*Copied);
	}
	// Every pin is written back as the editor wrote it, but for what the destination makes its own: the variable
	// nodes' targets are typed by its class, and BeginPlay took another name there. The custom event's delegate output
	// names a function of the source's class and the copy's last call a node the text lacks: those two are left out.
	const FString InDestination = Text.Replace(TEXT("'/Game/Tests/BP_Test.BP_Test_C'"), *FString::Printf(TEXT("'%s'"), *Destination->GeneratedClass->GetPathName()), ESearchCase::CaseSensitive)
									  .Replace(TEXT("(K2Node_Event_0 "), *FString::Printf(TEXT("(%s "), *BeginPlay->GetName()), ESearchCase::CaseSensitive);
	// The two ids in the list belong to the pins described above as left out.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(
				  *NodeTextTest::DescribePinsNotWrittenBack(InDestination, Copied, {TEXT("3A4DBBBFEE56413A924D94CFECD7E45B"), TEXT("30CC77E4599845F1A2372BD3C920B00B")}))),
		"");
}

TEST_F(NodeTextExchangeTest, AVariableNodeMadeForAnotherClassKeepsItsTargetPinInViewAsWritten)
{
	// The editor writes SelfContextInfo on a node made for a member of another class; pasted where the member is self's,
	// its target stays shown. Without it, the target of a self member is hidden.
	const struct
	{
		// The line put into the block, and whether the self pin is then hidden. In the second case
		// the block has no such line.
		const TCHAR* Line;
		bool bSelfHidden;
	} Cases[] = {{TEXT("   SelfContextInfo=NotSelfContext\n"), false}, {TEXT(""), true}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.bSelfHidden ? "self" : "not self");
		const FString Text = FString::Printf(TEXT(
			"Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_7\"\n"
			"   VariableReference=(MemberName=\"bIsInAir\",bSelfContext=True)\n"
			"%s"
			"   CustomProperties Pin (PinId=11111111111111111111111111111111,PinName=\"bIsInAir\",Direction=\"EGPD_Output\",PinType.PinCategory=\"bool\",)\n"
			"End Object\n"), Case.Line);
		// Both rounds paste a node of the same name into the same graph. The name it ends up with
		// does not matter, as the node is taken from the returned list.
		const TArray<UEdGraphNode*> Nodes = Import(FBlueprintEditorUtils::FindEventGraph(Destination), Text);
		ASSERT_EQ(Nodes.Num(), 1);
		// The text has no record for this pin, so the node has to add it itself.
		const UEdGraphPin* Self = Nodes[0]->FindPin(K2::PN_Self);
		ASSERT_NE(Self, nullptr);
		EXPECT_EQ(Self->bHidden, Case.bSelfHidden);
		// The setting is written again just when it was given. The line break and three spaces in
		// front tie the match to a property line of the node.
		EXPECT_EQ(Export(Nodes).Contains(TEXT("\n   SelfContextInfo=NotSelfContext\n"), ESearchCase::CaseSensitive), !Case.bSelfHidden);
	}
}

TEST_F(NodeTextExchangeTest, ImpureGettersPasteWithTheirExecPinsAndRunInTheExecChain)
{
	// Begin Play -> a validated get of an actor -> (Is Valid) a branch on a Boolean, as the editor writes them after
	// "Convert to Validated Get" and "Convert to Branch".
	FBlueprintEditorUtils::AddMemberVariable(Destination, TEXT("Target"), MakeTestPinType(K2::PC_Object, NAME_None, AActor::StaticClass()));
	// The exec chain runs from the event to the getter of Target and on to the getter of bIsInAir,
	// with each link written at both ends. The else outputs stay unlinked, and no record is given
	// for the self pins.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"K2Node_Event_0\"\n"
		"   EventReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",MemberName=\"ReceiveBeginPlay\")\n"
		"   bOverrideFunction=True\n"
		"   CustomProperties Pin (PinId=A0000000000000000000000000000001,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_VariableGet_0 B0000000000000000000000000000001,),)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n"
		"   VariableReference=(MemberName=\"Target\",bSelfContext=True)\n"
		"   CurrentVariation=ValidatedObject\n"
		"   CustomProperties Pin (PinId=B0000000000000000000000000000001,PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Event_0 A0000000000000000000000000000001,),)\n"
		"   CustomProperties Pin (PinId=B0000000000000000000000000000002,PinName=\"then\",PinFriendlyName=NSLOCTEXT(\"K2Node\", \"Valid\", \"Is Valid\"),Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_VariableGet_1 C0000000000000000000000000000001,),)\n"
		"   CustomProperties Pin (PinId=B0000000000000000000000000000003,PinName=\"else\",PinFriendlyName=NSLOCTEXT(\"K2Node\", \"Invalid\", \"Is Not Valid\"),Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"   CustomProperties Pin (PinId=B0000000000000000000000000000004,PinName=\"Target\",Direction=\"EGPD_Output\",PinType.PinCategory=\"object\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\",)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_1\"\n"
		"   VariableReference=(MemberName=\"bIsInAir\",bSelfContext=True)\n"
		"   CurrentVariation=Branch\n"
		"   CustomProperties Pin (PinId=C0000000000000000000000000000001,PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_VariableGet_0 B0000000000000000000000000000002,),)\n"
		"   CustomProperties Pin (PinId=C0000000000000000000000000000002,PinName=\"then\",PinFriendlyName=NSLOCTEXT(\"K2Node\", \"True\", \"True\"),Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"   CustomProperties Pin (PinId=C0000000000000000000000000000003,PinName=\"else\",PinFriendlyName=NSLOCTEXT(\"K2Node\", \"False\", \"False\"),Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"   CustomProperties Pin (PinId=C0000000000000000000000000000004,PinName=\"bIsInAir\",Direction=\"EGPD_Output\",PinType.PinCategory=\"bool\",)\n"
		"End Object\n");
	// Opened right before the import, so it counts what reading the text logs and nothing from the
	// setup.
	FLogCapture Log;
	const TArray<UEdGraphNode*> Nodes = Import(FBlueprintEditorUtils::FindEventGraph(Destination), Text);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Nodes.Num(), 3);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeLinks(Nodes))), "0.then->1.execute;1.execute->0.then;1.then->2.execute;2.execute->1.then;");
	// For each getter: the value pin's name, the captions of its two exec outputs, and the
	// property line that must be written again.
	const struct
	{
		const TCHAR* Variable;
		const TCHAR* Valid;
		const TCHAR* Invalid;
		const TCHAR* Line;
	} Cases[] = {{TEXT("Target"), TEXT("Is Valid"), TEXT("Is Not Valid"), TEXT("\n   CurrentVariation=ValidatedObject\n")},
		{TEXT("bIsInAir"), TEXT("True"), TEXT("False"), TEXT("\n   CurrentVariation=Branch\n")}};
	// Nodes[0] is the event, so the two getters sit at 1 and 2.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const auto& Case = Cases[Index];
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Variable));
		const UK2Node_VariableGet* Get = Cast<UK2Node_VariableGet>(Nodes[Index + 1]);
		ASSERT_NE(Get, nullptr);
		EXPECT_FALSE(Get->IsNodePure());
		TArray<FString> PinNames;
		for (const UEdGraphPin* Pin : Get->Pins)
		{
			PinNames.Add(Pin->PinName.ToString());
		}
		// The four pins of the text keep their order, and the self pin that the node adds comes
		// after them: execute,then,else,Target,self in the first round.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(PinNames, TEXT(",")))), std::string("execute,then,else,") + TCHAR_TO_UTF8(Case.Variable) + ",self");
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Get->FindPinChecked(K2::PN_Then)->PinFriendlyName.ToString())), TCHAR_TO_UTF8(Case.Valid));
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Get->FindPinChecked(K2::PN_Else)->PinFriendlyName.ToString())), TCHAR_TO_UTF8(Case.Invalid));
		// Exported alone, so the line of the other getter cannot satisfy the check.
		EXPECT_TRUE(Export({Nodes[Index + 1]}).Contains(Case.Line, ESearchCase::CaseSensitive));
	}

	// Run from Begin Play, both compile as the editor compiles them: nothing to report.
	FCompilerResultsLog Results;
	// The log is passed in so that warnings can be counted beside errors.
	FKismetEditorUtilities::CompileBlueprint(Destination, EBlueprintCompileOptions::None, &Results);
	EXPECT_EQ(Destination->Status, BS_UpToDate);
	EXPECT_EQ(Results.NumErrors + Results.NumWarnings, 0);
}

TEST_F(NodeTextExchangeTest, AGetterStaysPureWhereItsTypeOrGraphHasNoImpureForm)
{
	// An array has no validated form; an anim graph runs no exec chain. Either way the getter is pure and writes no
	// variation.
	UBlueprint* Anim = MakeTestBlueprint(TEXT("/Game/ABP_PureGetters"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass());
	// An object variable does have a validated form, as Target in the test above shows, so in this
	// case it is the graph that keeps the getter pure.
	FBlueprintEditorUtils::AddMemberVariable(Anim, TEXT("Mesh"), MakeTestPinType(K2::PC_Object, NAME_None, AActor::StaticClass()));
	// Category is put in right after the opening quote of PinCategory, so it has to close that
	// quote itself. The first case thus gives PinCategory="string",PinType.ContainerType=Array.
	const struct
	{
		UEdGraph* Graph;
		const TCHAR* Variable;
		const TCHAR* Category;
	} Cases[] = {{FBlueprintEditorUtils::FindEventGraph(Destination), TEXT("Targets"), TEXT("string\",PinType.ContainerType=Array")},
		{FindAnimGraph(Anim), TEXT("Mesh"), TEXT("object\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'/Script/Engine.Actor'\"")}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Variable));
		// The variable's name is used twice, for the reference and for the value pin. The text
		// asks for the validated variation in both rounds, and the node has to turn it down.
		const FString Text = FString::Printf(TEXT(
			"Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_3\"\n"
			"   VariableReference=(MemberName=\"%s\",bSelfContext=True)\n"
			"   CurrentVariation=ValidatedObject\n"
			"   CustomProperties Pin (PinId=D0000000000000000000000000000001,PinName=\"%s\",Direction=\"EGPD_Output\",PinType.PinCategory=\"%s,)\n"
			"End Object\n"), Case.Variable, Case.Variable, Case.Category);
		const TArray<UEdGraphNode*> Nodes = Import(Case.Graph, Text);
		ASSERT_EQ(Nodes.Num(), 1);
		EXPECT_TRUE(Cast<UK2Node_VariableGet>(Nodes[0])->IsNodePure());
		// Purity has to show in the pins too: no exec input may have been made.
		EXPECT_EQ(Nodes[0]->FindPin(K2::PN_Execute), nullptr);
		EXPECT_FALSE(Export(Nodes).Contains(TEXT("CurrentVariation"), ESearchCase::CaseSensitive));
	}
}

TEST_F(NodeTextExchangeTest, EventSettingsTheEditorWritesPasteAndAreWrittenAgain)
{
	// A custom event run from the editor, deprecated, unsafe in construction scripts and given a display name, and a debug key
	// that needs modifiers held.
	const TCHAR* const Lines[] = {
		TEXT("   DeprecationMessage=\"Use Open instead\"\n"),
		TEXT("   bIsDeprecated=True\n"),
		TEXT("   bCallInEditor=True\n"),
		TEXT("   MetaData=(bIsUnsafeDuringActorConstruction=True,MetaDataMap=((\"DisplayName\", \"Rebuild All\")))\n"),
		TEXT("   bControl=True\n"),
		TEXT("   bShift=True\n"),
	};
	// The first four entries of Lines go into the custom event and the last two into the debug
	// key, so their order in the array matters.
	const FString Text = FString::Printf(TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_4\"\n"
		"%s%s%s%s"
		"   CustomFunctionName=\"Rebuild\"\n"
		"   CustomProperties Pin (PinId=11111111111111111111111111111111,PinName=\"then\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"End Object\n"
		"Begin Object Class=/Script/InputBlueprintNodes.K2Node_InputDebugKey Name=\"K2Node_InputDebugKey_0\"\n"
		"   InputKey=F5\n"
		"%s%s"
		"End Object\n"), Lines[0], Lines[1], Lines[2], Lines[3], Lines[4], Lines[5]);
	FLogCapture Log;
	const TArray<UEdGraphNode*> Nodes = Import(FBlueprintEditorUtils::FindEventGraph(Destination), Text);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Nodes.Num(), 2);
	const FString Written = Export(Nodes);
	// Each line is searched with its indent and line break, anywhere in the text, so the order in
	// which the properties are written is not checked.
	for (const TCHAR* Line : Lines)
	{
		EXPECT_TRUE(Written.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Line) << " in\n" << TCHAR_TO_UTF8(*Written);
	}
}

TEST_F(NodeTextExchangeTest, ACommentKeepsItsDetailsAndShowsThemInItsTooltip)
{
	// NodeDetails is localized text with a namespace and a key, so reading it takes more than
	// unquoting a string.
	const FString Text = TEXT(
		"Begin Object Class=/Script/UnrealEd.EdGraphNode_Comment Name=\"EdGraphNode_Comment_2\"\n"
		"   NodeDetails=NSLOCTEXT(\"[6A1B2C3D4E5F60718293A4B5C6D7E8F9]\", \"0F1E2D3C4B5A69788796A5B4C3D2E1F0\", \"Opens only from the inside\")\n"
		"   NodeWidth=400\n"
		"   NodeHeight=100\n"
		"   NodeComment=\"Door logic\"\n"
		"End Object\n");
	FLogCapture Log;
	const TArray<UEdGraphNode*> Nodes = Import(FBlueprintEditorUtils::FindEventGraph(Destination), Text);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Nodes.Num(), 1);
	const UEdGraphNode_Comment* Comment = Cast<UEdGraphNode_Comment>(Nodes[0]);
	ASSERT_NE(Comment, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Comment->NodeDetails.ToString())), "Opens only from the inside");
	// The tooltip has one section for the comment and one for the details, with a blank line
	// between them.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Comment->GetTooltipText().ToString())), "Comment:\nDoor logic\n\nDetails:\nOpens only from the inside");
	// Looks just for the key at the start of a property line; the value itself was checked on the
	// node.
	EXPECT_TRUE(Export(Nodes).Contains(TEXT("\n   NodeDetails="), ESearchCase::CaseSensitive));
}

TEST_F(NodeTextExchangeTest, APackageLoadedDuringThePasteLeavesEveryLinkInPlace)
{
	// The second node's cast target is in a Blueprint that is not loaded: reading it loads the Blueprint, whose
	// graphs resolve their links while the second node has no pins yet. The link is named from the first end only.
	UBlueprint* Target = MakeTestBlueprint(TEXT("/Game/BP_CastTarget"), AActor::StaticClass());
	// Saved first, as the Blueprint can be loaded during the paste only if it exists as a file.
	ASSERT_TRUE(SaveTestAsset(Target));
	// Target must not be used from here on: its package is unloaded, and the paste brings in a new
	// object.
	UnloadTestPackage(TEXT("/Game/BP_CastTarget"));
	// The record of the cast's pin has no LinkedTo, so the self node holds the one mention of the
	// link. If it were lost while the package loads, nothing in the text could restore it.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_Self Name=\"K2Node_Self_0\"\n"
		"   CustomProperties Pin (PinId=11111111111111111111111111111111,PinName=\"self\",Direction=\"EGPD_Output\",PinType.PinCategory=\"object\",PinType.PinSubCategory=\"self\",LinkedTo=(K2Node_DynamicCast_0 22222222222222222222222222222222,),)\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_DynamicCast Name=\"K2Node_DynamicCast_0\"\n"
		"   TargetType=\"/Script/Engine.BlueprintGeneratedClass'/Game/BP_CastTarget.BP_CastTarget_C'\"\n"
		"   CustomProperties Pin (PinId=22222222222222222222222222222222,PinName=\"Object\",PinType.PinCategory=\"object\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'/Script/CoreUObject.Object'\",)\n"
		"End Object\n");
	const TArray<UEdGraphNode*> Nodes = Import(FBlueprintEditorUtils::FindEventGraph(Destination), Text);
	ASSERT_EQ(Nodes.Num(), 2);
	// Makes sure the test reached the situation it is about: without a loaded class the check of
	// the links would prove little.
	ASSERT_NE(Cast<UK2Node_DynamicCast>(Nodes[1])->TargetType.Get(), nullptr) << "the Blueprint was loaded during the paste";
	EXPECT_EQ(DescribeLinks(Nodes), TEXT("0.self->1.Object;1.Object->0.self;"));
}

TEST_F(NodeTextExchangeTest, UnknownAndRefusedBlocksAreDroppedAndUnresolvedCallsKept)
{
	// Three blocks that cannot become nodes come first: an unknown class, a class that is no graph
	// node, and an abstract one. The call after them refers to a function that does not exist, has
	// a property its class lacks, and gives a position that is not a number. The last block names
	// its class without a path.
	const FString Text = TEXT(
		"Begin Object Class=/Script/BlueprintGraph.K2Node_NoSuchNode Name=\"Ghost\"\n"
		"End Object\n"
		"Begin Object Class=/Script/Engine.EdGraph Name=\"NotANode\"\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node Name=\"Abstract\"\n"
		"End Object\n"
		"Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_77\"\n"
		"   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"NoSuchFunction\")\n"
		"   NodePosX=32\n"
		"   NoSuchProperty=1\n"
		"   NodePosY=not-a-number\n"
		"   CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"execute\",PinType.PinCategory=\"exec\",LinkedTo=(Ghost 00000000000000000000000000000001,K2Node_Knot_5 FEDCBA9876543210FEDCBA9876543210,),)\n"
		"End Object\n"
		"Begin Object Class=K2Node_Knot Name=\"K2Node_Knot_5\"\n"
		"   CustomProperties Pin (PinId=FEDCBA9876543210FEDCBA9876543210,PinName=\"OutputPin\",Direction=\"EGPD_Output\",PinType.PinCategory=\"exec\",)\n"
		"End Object\n");
	UEdGraph* Into = FBlueprintEditorUtils::FindEventGraph(Destination);
	const TArray<UEdGraphNode*> Nodes = Import(Into, Text);
	ASSERT_EQ(Nodes.Num(), 2);
	const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Nodes[0]);
	ASSERT_NE(Call, nullptr);
	EXPECT_EQ(Call->GetFName(), FName(TEXT("K2Node_CallFunction_77")));
	// The function is not found, yet the next check wants its name kept in the reference, so the
	// node still tells what it was meant to call.
	EXPECT_EQ(Call->GetTargetFunction(), nullptr);
	EXPECT_EQ(Call->FunctionReference.GetMemberName(), FName(TEXT("NoSuchFunction")));
	// Read from a line before the refused ones, which must not undo it.
	EXPECT_EQ(Call->NodePosX, 32);
	EXPECT_EQ(Call->NodePosY, 0) << "a refused value leaves the property as it was";
	EXPECT_TRUE(Nodes[1]->IsA<UK2Node_Knot>()) << "a short class name is found too";
	EXPECT_EQ(DescribeLinks(Nodes), TEXT("0.execute->1.OutputPin;1.OutputPin->0.execute;"))
		<< "the link named from one end only holds both ways; the link to a block that was dropped is gone";
}

TEST_F(NodeTextExchangeTest, APasteInATransactionIsUndoneAndRedone)
{
	const TArray<UEdGraphNode*> Original = BuildEventGraph(FBlueprintEditorUtils::FindEventGraph(Source));
	const FString Text = Export(Original);
	UEdGraph* Into = FBlueprintEditorUtils::FindEventGraph(Destination);
	// Clears the undo buffer, so that the undo below takes back the paste and not an edit made
	// while the graphs were set up.
	GEditor->ResetTransaction(INVTEXT("set up"));
	// A copy of the array, order included, to compare with after the undo.
	const TArray<TObjectPtr<UEdGraphNode>> Before = Into->Nodes;
	TArray<UEdGraphNode*> Copy;
	{
		// The transaction closes at the end of this scope, so the import has to be inside it and
		// the undo after it.
		FScopedTransaction Transaction(INVTEXT("Paste"));
		Copy = Import(Into, Text);
	}
	ASSERT_EQ(Copy.Num(), Original.Num());
	const TArray<TObjectPtr<UEdGraphNode>> After = Into->Nodes;
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Into->Nodes, Before);
	for (const UEdGraphNode* Node : Copy)
	{
		// Undo takes the nodes out of the graph and marks them as garbage, but the objects have to
		// live on: the same pointers are used again after the redo.
		EXPECT_TRUE(Node->HasAnyFlags(RF_MirroredGarbage));
	}
	ASSERT_TRUE(GEditor->RedoTransaction());
	// Compares pointers, so the redo must bring back the same objects in the same order and not
	// equal new ones.
	EXPECT_EQ(Into->Nodes, After);
	// The node list alone would not show whether the pins and their links came back.
	ExpectSameNodes(Original, Copy, Into);
}

// Feeds text that is malformed, excessive or contradictory. The import has to return with a
// definite number of nodes, and what it made must be consistent: the right outer, no foreign
// sub-objects, and links held at both ends.
TEST_F(NodeTextExchangeTest, HostileTextNeverBreaksTheImport)
{
	// The link names K2Node_Knot_1 and the record's own pin id, so in a node of that name the pin
	// links to itself. In a node of another name the link may lead nowhere.
	const FString Pin = TEXT("   CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"P\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_Knot_1 0123456789ABCDEF0123456789ABCDEF,),)\n");
	FString ManyPins = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K2Node_Knot_1\"\n");
	// Gives one node 2000 pins of the same id, each with a link to that id.
	for (int32 Index = 0; Index < 2000; ++Index)
	{
		ManyPins += Pin;
	}
	ManyPins += TEXT("End Object\n");
	FString Deep;
	// Forty opening lines without an End Object. The knot that the table appends is closed, but it
	// lies inside the open blocks and so yields no node.
	for (int32 Depth = 0; Depth < 40; ++Depth)
	{
		Deep += TEXT("Begin Object Class=/Script/AnimGraph.AnimationStateMachineGraph Name=\"G\"\n");
	}
	struct FCase
	{
		FString Text;
		// Number of nodes the import must return. In the first case the single End Object closes
		// the inner knot while the outer one stays open, and neither is made, hence 0.
		int32 ExpectedNodes;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K\"\nBegin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"L\"\nEnd Object\n"), 0,
			"a block never closed is dropped with what it holds"},
		{TEXT("End Object\nBegin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K\nNodePosX=\"12\n   NodeComment=\"open\nEnd Object\n"), 1,
			"unterminated quotes end at the end of their line"},
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K\"\n   CustomProperties Pin (PinId=1,PinName=\"A\",LinkedTo=(K 1,\n   NodePosX=(((\nEnd Object\n"), 1,
			"unterminated parentheses"},
		{ManyPins, 1, "a huge pin list whose pins share one id and link to themselves"},
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"A\"\n") + Pin + TEXT("End Object\nBegin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"A\"\n") + Pin
				+ TEXT("   NodeGuid=0123456789ABCDEF0123456789ABCDEF\nEnd Object\n"),
			2, "duplicate names and GUIDs"},
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"A\"\n   CustomProperties Pin (PinId=ZZ,LinkedTo=(Nowhere 99,Also,,),)\n   CustomProperties Pin\n   CustomProperties\nEnd Object\n"),
			1, "links to pins that exist nowhere and broken records"},
		{Deep + TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K\"\nEnd Object\n"), 0, "nesting deeper than the reader follows, never closed"},
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K\"\n   Begin Object Class=/Script/CoreUObject.Package Name=\"P\"\n   End Object\n"
			  "   Begin Object Class=/Script/Engine.Blueprint Name=\"B\"\n   End Object\n   Begin Object Name=\"Missing\"\n      X=1\n   End Object\nEnd Object\n"),
			1, "sub-objects of classes a node may not own, and definitions of nothing"},
		{TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Knot Name=\"K.Sub:x/y\"\n   NodePosX(99999999)=1\n   Pins(0)=1\nEnd Object\n"), 1,
			"names that are paths and indexes that are not there"},
	};
	UEdGraph* Into = FBlueprintEditorUtils::FindEventGraph(Destination);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The cases share one graph, so later ones also meet the nodes and names that earlier ones
		// left. The count below is of the nodes this import returned.
		const TArray<UEdGraphNode*> Nodes = Import(Into, Case.Text);
		EXPECT_EQ(Nodes.Num(), Case.ExpectedNodes);
		for (const UEdGraphNode* Node : Nodes)
		{
			EXPECT_EQ(Node->GetOuter(), Into);
			TArray<UObject*> Inner;
			// Fills Inner with the objects below the node, nested ones included.
			GetObjectsWithOuter(Node, Inner);
			for (const UObject* Object : Inner)
			{
				// The Package and the Blueprint of the sub-object case would turn up here if they
				// had been made inside the node.
				EXPECT_TRUE(Object->IsA<UEdGraph>() || Object->IsA<UEdGraphNode>()) << TCHAR_TO_UTF8(*Object->GetClass()->GetName());
			}
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					// A link that one pin alone knows would leave it with a pointer to a pin that
					// cannot tell it when it goes away, so both must list each other.
					EXPECT_TRUE(Linked->LinkedTo.Contains(Pin));
				}
			}
		}
	}
}

// The expected type fields are not spelled out. The property system produces them from the same
// pin type, so the pin's own writer is held to the result of the generic export.
TEST_F(NodeTextExchangeTest, APinRecordWritesEachTypeMemberAsItsPropertyDoesAndQuotesValuesWithTheirEscapes)
{
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Source);
	UK2Node_Knot* Knot = AddTestNode<UK2Node_Knot>(Graph, 0, 0);
	UEdGraphPin* Pin = Knot->Pins[0];
	// Name, tooltip and default together hold quotes, an apostrophe, backslashes, line breaks and
	// a tab, which have to be escaped.
	Pin->PinName = TEXT("In \"q\" \\ 'a'");
	Pin->PinToolTip = TEXT("line\nnext\ttab\rend");
	Pin->DefaultValue = TEXT("C:\\x\\");
	Pin->PinFriendlyName = FText::FromString(TEXT("Shown \"name\""));
	const struct
	{
		// Applied to a pin type that has just its category set, so a case differs from that in
		// what Change touches.
		TFunction<void(FEdGraphPinType&)> Change;
		const char* Reason;
	} Cases[] = {
		{[](FEdGraphPinType&) {}, "every member at the default but the category"},
		{[](FEdGraphPinType& Type) { Type.PinSubCategory = TEXT("self"); }, "a sub-category"},
		{[](FEdGraphPinType& Type) { Type.PinSubCategory = FName(TEXT("NONE")); }, "a name spelled other than the default's"},
		{[](FEdGraphPinType& Type) { Type.PinSubCategoryObject = AActor::StaticClass(); }, "an object"},
		{[](FEdGraphPinType& Type) { Type.PinSubCategoryMemberReference.MemberName = TEXT("Member"); }, "a member reference"},
		{[](FEdGraphPinType& Type) { Type.PinValueType.TerminalCategory = K2::PC_Int; }, "a map's value type"},
		{[](FEdGraphPinType& Type) { Type.ContainerType = EPinContainerType::Set; }, "a container"},
		{[](FEdGraphPinType& Type) { Type.bIsReference = Type.bIsConst = Type.bIsWeakPointer = Type.bIsUObjectWrapper = Type.bSerializeAsSinglePrecisionFloat = true; },
			"every flag set"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// Starts over for each case, so the changes do not add up.
		Pin->PinType = FEdGraphPinType();
		Pin->PinType.PinCategory = K2::PC_Wildcard;
		Case.Change(Pin->PinType);
		FString Written;
		Pin->ExportTextItem(Written, PPF_Delimited);

		// What the property system writes for each member against a default pin type, in member order.
		const FEdGraphPinType Defaults;
		// The leading comma makes the match begin at a field boundary. The loop adds one field per
		// reflected member, starting with ,PinType.PinCategory="wildcard", and since the whole is
		// searched as one string, the members must follow each other in this order without a gap.
		FString Expected = TEXT(",");
		for (TFieldIterator<FProperty> It(FEdGraphPinType::StaticStruct()); It; ++It)
		{
			Expected += TEXT("PinType.") + It->GetName() + TEXT("=");
			// The property finds its value at its own offset in two structs, the pin's type and a
			// default one to compare with.
			It->ExportTextItem_Direct(Expected, It->ContainerPtrToValuePtr<void>(&Pin->PinType), It->ContainerPtrToValuePtr<void>(&Defaults), nullptr, PPF_Delimited);
			Expected += TEXT(",");
		}
		EXPECT_TRUE(Written.Contains(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Written) << "\nlacks\n" << TCHAR_TO_UTF8(*Expected);
		// The string values go through the engine's own escape function. The friendly name was
		// made from a plain string, so it is written as INVTEXT without a namespace or key, and
		// the id is written as bare digits without quotes.
		const FString Quoted[] = {TEXT("PinName=\"") + Pin->PinName.ToString().ReplaceCharWithEscapedChar() + TEXT("\","),
			TEXT("PinToolTip=\"") + Pin->PinToolTip.ReplaceCharWithEscapedChar() + TEXT("\","),
			TEXT("DefaultValue=\"") + Pin->DefaultValue.ReplaceCharWithEscapedChar() + TEXT("\","),
			TEXT("PinFriendlyName=INVTEXT(\"") + Pin->PinFriendlyName.ToString().ReplaceCharWithEscapedChar() + TEXT("\"),"),
			TEXT("(PinId=") + Pin->PinId.ToString(EGuidFormats::Digits) + TEXT(",")};
		for (const FString& Field : Quoted)
		{
			EXPECT_TRUE(Written.Contains(Field, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Field);
		}
		// The record closes with its flags, and a comma stands before the final bracket too.
		EXPECT_TRUE(Written.EndsWith(TEXT(",bAdvancedView=False,bOrphanedPin=False,)"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Written);
	}
}

TEST_F(NodeTextExchangeTest, APinRecordEndsWithEachOfItsFlagsInItsPlace)
{
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Source);
	UEdGraphPin* Pin = AddTestNode<UK2Node_Knot>(Graph, 0, 0)->Pins[0];
	// The position in this list is the bit number in Set: bHidden is bit 0 and bOrphanedPin bit 5.
	// The assignments in the loop use the matching masks 1 to 32, so the two must be changed
	// together.
	const TCHAR* const Names[] = {TEXT("bHidden"), TEXT("bNotConnectable"), TEXT("bDefaultValueIsReadOnly"), TEXT("bDefaultValueIsIgnored"),
		TEXT("bAdvancedView"), TEXT("bOrphanedPin")};
	// Each flag alone, none, and all of them: the record's end names them in this order, each with its own value.
	for (uint32 Set : {0u, 1u, 2u, 4u, 8u, 16u, 32u, 63u})
	{
		SCOPED_TRACE(Set);
		Pin->bHidden = (Set & 1u) != 0;
		Pin->bNotConnectable = (Set & 2u) != 0;
		Pin->bDefaultValueIsReadOnly = (Set & 4u) != 0;
		Pin->bDefaultValueIsIgnored = (Set & 8u) != 0;
		Pin->bAdvancedView = (Set & 16u) != 0;
		Pin->bOrphanedPin = (Set & 32u) != 0;
		FString Expected = TEXT(",");
		// For Set = 4 just bit 2 is on, which gives
		// ,bHidden=False,bNotConnectable=False,bDefaultValueIsReadOnly=True, and then False for
		// the other three.
		for (uint32 Bit = 0; Bit < UE_ARRAY_COUNT(Names); ++Bit)
		{
			Expected += FString(Names[Bit]) + ((Set & (1u << Bit)) ? TEXT("=True,") : TEXT("=False,"));
		}
		Expected += TEXT(")");
		FString Written;
		Pin->ExportTextItem(Written, PPF_Delimited);
		// Just the end is compared, as the fields before the flags are not the subject here. The
		// comma in front of Expected keeps the first key from matching the tail of a longer one.
		EXPECT_TRUE(Written.EndsWith(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Written);
	}
}

TEST_F(NodeTextExchangeTest, APinRecordsTypeMembersAndFlagsReadBackWhateverTheirCaseAndOrder)
{
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Source);
	// Common start of the records, up to and including a comma, so that Fields can follow
	// directly. Each Fields text ends in a comma of its own, and the loop adds the closing
	// bracket.
	const FString Head = TEXT("CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"In\",PinType.PinCategory=\"wildcard\",");
	FEdGraphPinType Reference;
	Reference.bIsReference = true;
	FEdGraphPinType Set;
	Set.ContainerType = EPinContainerType::Set;
	const struct
	{
		const TCHAR* Fields;
		// Given without the category, which the loop fills in because Head sets it in each case.
		FEdGraphPinType Expected;
		bool bHidden;
		const char* Reason;
	} Cases[] = {
		{TEXT("PinType.bIsReference=False,PinType.ContainerType=None,PinType.PinValueType=(),"), FEdGraphPinType(), false, "members written at their defaults"},
		{TEXT("PinType.bIsReference=True,"), Reference, false, "a flag set"},
		{TEXT("PinType.bIsReference=True,PinType.bIsReference=False,"), FEdGraphPinType(), false, "a member given its default after another value takes it"},
		{TEXT("PinType.ContainerType=Set,PinType.ContainerType=None,PinType.ContainerType=Set,"), Set, false, "the last of three values of a member counts"},
		{TEXT("PinType.BISREFERENCE=true,"), Reference, false, "a member's name and value in another case"},
		{TEXT("PinType.bisreference=True,bHidden=TRUE,"), Reference, true, "a member's name in lower case; a flag's value in capitals"},
		{TEXT("BHIDDEN=tRUE,bHidden=False,"), FEdGraphPinType(), false, "a pin flag's key in another case, then its default"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// A bare node whose pins were not allocated, so the one pin counted below is the one the
		// record made. It has the graph as outer but is not added to its node list.
		UK2Node_Knot* Knot = NewObject<UK2Node_Knot>(Graph);
		// Reads the record directly, without a block around it, so the test does not depend on the
		// import of whole nodes.
		Knot->ImportCustomProperties(*(Head + Case.Fields + TEXT(")\n")), GWarn);
		ASSERT_EQ(Knot->Pins.Num(), 1);
		FEdGraphPinType Expected = Case.Expected;
		Expected.PinCategory = K2::PC_Wildcard;
		EXPECT_TRUE(Knot->Pins[0]->PinType == Expected);
		// Compared singly as well, so that a failure names the member and shows both values, which
		// the comparison of whole types does not.
		EXPECT_EQ(Knot->Pins[0]->PinType.bIsReference, Expected.bIsReference);
		EXPECT_EQ(Knot->Pins[0]->PinType.ContainerType, Expected.ContainerType);
		EXPECT_EQ(Knot->Pins[0]->bHidden, Case.bHidden);
	}

	// Every cut of a record ends the text inside a key, a value or a run of letters: none is read past its end (the
	// sanitizer builds tell), and only the whole record makes a pin.
	const FString Whole = Head + TEXT("PinType.bIsReference=True,PinToolTip=\"a,b\\\"c\",DefaultValue=(X=1,Y=2),bHidden=True,)");
	// Runs from the empty string to the full length, hence the <=. Left makes a string of its own
	// that ends at the cut, so reading on would leave that string.
	for (int32 Len = 0; Len <= Whole.Len(); ++Len)
	{
		UK2Node_Knot* Knot = NewObject<UK2Node_Knot>(Graph);
		Knot->ImportCustomProperties(*Whole.Left(Len), GWarn);
		// A cut record makes no pin, even if just the closing bracket is gone. The length is
		// printed to tell which cut failed.
		EXPECT_EQ(Knot->Pins.Num(), Len == Whole.Len() ? 1 : 0) << Len;
	}
}
