/*
 * Writes Blueprint node text, pastes it into a graph and turns the resulting nodes into plain text
 * that tests compare. The head builders open an object block and stop after its member lines, so
 * the caller adds the pin lines and the closing "End Object". The checks of a pasted node sit in
 * void helpers, because gtest's ASSERT macros return from the function they stand in without a
 * value; the node found goes back through an out parameter.
 */
#include "NodeTextTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "K2Node_CallFunction.h"
#include "K2Node_ComponentBoundEvent.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include <gtest/gtest.h>

FString NodeTextTest::DescribeTextPin(const UEdGraphPin* Pin)
{
	const FEdGraphPinType& Type = Pin->PinType;
	// An input pin Value of category real, subcategory double and default 0.5 reads "in Value:
	// real/double = 0.5".
	FString Text = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString();
	if (!Type.PinSubCategory.IsNone())
	{
		Text += TEXT("/") + Type.PinSubCategory.ToString();
	}
	if (const UObject* Object = Type.PinSubCategoryObject.Get())
	{
		Text += TEXT(" ") + Object->GetName();
	}
	// Only arrays are marked; a set or map pin reads like a single value of its category.
	if (Type.IsArray())
	{
		Text += TEXT(" []");
	}
	if (Type.bIsReference)
	{
		Text += TEXT(" &");
	}
	// Only the string default is read; an object or text default does not show in the description.
	if (!Pin->DefaultValue.IsEmpty())
	{
		Text += TEXT(" = ") + Pin->DefaultValue;
	}
	if (Pin->bAdvancedView)
	{
		Text += TEXT(" (advanced)");
	}
	if (Pin->bHidden)
	{
		Text += TEXT(" (hidden)");
	}
	return Text;
}

FString NodeTextTest::DescribeDeclaredPins(const UEdGraphNode* Node, EPinsShown Shown)
{
	TArray<FString> Lines;
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		const bool bShown = Shown == EPinsShown::All || !Pin->bHidden;
		if (bShown && Pin->PinType.PinCategory != UEdGraphSchema_K2::PC_Exec && Pin->PinName != UEdGraphSchema_K2::PN_Self)
		{
			// Lines keep the order of the node's pins, so comparing the result checks that order
			// too. A node with nothing to show gives an empty string.
			Lines.Add(DescribeTextPin(Pin));
		}
	}
	return FString::Join(Lines, TEXT("\n"));
}

FString NodeTextTest::EventPins(const FString& Pins)
{
	// No line break after the delegate when no pins follow, to match the joined lines of
	// DescribeDeclaredPins.
	return Pins.IsEmpty() ? FString(TEXT("out OutputDelegate: delegate")) : TEXT("out OutputDelegate: delegate\n") + Pins;
}

FString NodeTextTest::PinLine(const TCHAR* Id, const TCHAR* Name, const TCHAR* Direction, const FString& Type, const TCHAR* Links)
{
	FString Line = FString::Printf(TEXT("   CustomProperties Pin (PinId=%s,PinName=\"%s\","), Id, Name);
	if (*Direction)
	{
		Line += FString::Printf(TEXT("Direction=\"%s\","), Direction);
	}
	// The type helpers return their fields without a trailing comma, so it is added here.
	Line += Type + TEXT(",");
	if (*Links)
	{
		// The comma inside the parentheses ends the last link, so Links itself comes without one;
		// several links are separated by commas.
		Line += FString::Printf(TEXT("LinkedTo=(%s,),"), Links);
	}
	return Line + TEXT(")\n");
}

FString NodeTextTest::StructType(const TCHAR* Path)
{
	return FString::Printf(TEXT("PinType.PinCategory=\"struct\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.ScriptStruct'%s'\""), Path);
}

FString NodeTextTest::ObjectType(const TCHAR* ClassPath)
{
	return FString::Printf(TEXT("PinType.PinCategory=\"object\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Class'%s'\""), ClassPath);
}

FString NodeTextTest::DelegateType(const FString& SignatureParent, const TCHAR* Signature)
{
	return FString::Printf(TEXT("PinType.PinCategory=\"delegate\",PinType.PinSubCategoryMemberReference=(MemberParent=\"%s\",MemberName=\"%s\")"), *SignatureParent, Signature);
}

FString NodeTextTest::CallHead(const TCHAR* NodeName, const TCHAR* Owner, const TCHAR* Function, bool bPure)
{
	// The bIsPureFunc line is written for a pure call only. The arguments follow the placeholders,
	// not the parameter order.
	return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"%s\"\n%s")
							   TEXT("   FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'%s'\",MemberName=\"%s\")\n"),
		NodeName, bPure ? TEXT("   bIsPureFunc=True\n") : TEXT(""), Owner, Function);
}

FString NodeTextTest::EventHead(const TCHAR* NodeName, const TCHAR* Owner, const TCHAR* Event)
{
	return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_Event Name=\"%s\"\n")
							   TEXT("   EventReference=(MemberParent=\"/Script/CoreUObject.Class'%s'\",MemberName=\"%s\")\n   bOverrideFunction=True\n"),
		NodeName, Owner, Event);
}

FString NodeTextTest::BoundEventHead(const TCHAR* NodeName, const TCHAR* BlueprintName, const TCHAR* Component, const TCHAR* OwnerClass, const TCHAR* Dispatcher,
	const FString& SignatureParent, const TCHAR* Signature)
{
	// The function name joins Blueprint, component, node and signature: BP_Door, Box,
	// K2Node_ComponentBoundEvent_0 and Hit__DelegateSignature give
	// "BndEvt__BP_Door_Box_K2Node_ComponentBoundEvent_0_Hit__DelegateSignature". The component,
	// node name and signature each fill two places, so they have to be passed twice.
	return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_ComponentBoundEvent Name=\"%s\"\n")
							   TEXT("   DelegatePropertyName=\"%s\"\n   DelegateOwnerClass=\"/Script/CoreUObject.Class'%s'\"\n   ComponentPropertyName=\"%s\"\n")
							   TEXT("   EventReference=(MemberParent=\"%s\",MemberName=\"%s\")\n   bInternalEvent=True\n")
							   TEXT("   CustomFunctionName=\"BndEvt__%s_%s_%s_%s\"\n"),
		NodeName, Dispatcher, OwnerClass, Component, *SignatureParent, Signature, BlueprintName, Component, NodeName, Signature);
}

int32 NodeTextTest::LinkEnds(const TSet<UEdGraphNode*>& Nodes)
{
	int32 Count = 0;
	for (const UEdGraphNode* Node : Nodes)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// A link to a node outside the set counts once: with A wired to B in the set, and B to
			// C outside it, the total is 3.
			Count += Pin->LinkedTo.Num();
		}
	}
	return Count;
}

UEdGraphNode* NodeTextTest::FindNamed(const TSet<UEdGraphNode*>& Nodes, const TCHAR* Name)
{
	for (UEdGraphNode* Node : Nodes)
	{
		// Compared as strings because FName's own comparison ignores case.
		if (Node->GetName().Equals(Name, ESearchCase::CaseSensitive))
		{
			return Node;
		}
	}
	return nullptr;
}

UEdGraph* NodeTextTest::EmptyEventGraph(UBlueprint* Blueprint)
{
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	if (Graph)
	{
		// Runs over a copy of the array, since DestroyNode takes the node out of Graph->Nodes
		// during the loop.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
	}
	return Graph;
}

TSet<UEdGraphNode*> NodeTextTest::NodesOf(const UEdGraph* Graph)
{
	TSet<UEdGraphNode*> Nodes;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		Nodes.Add(Node);
	}
	return Nodes;
}

TSet<UEdGraphNode*> NodeTextTest::Paste(UEdGraph* Graph, const FString& Text)
{
	// Has to exist before the import so that the warnings logged there are counted.
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	// Starts at a value the check below rejects, so a count left unset cannot pass for "nothing
	// skipped".
	int32 Skipped = -1;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported, Skipped);
	// EXPECT rather than ASSERT: the imported nodes are returned even when a check fails, and
	// callers can go on to describe them.
	EXPECT_EQ(Skipped, 0);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	return Imported;
}

FString NodeTextTest::ExportText(const TArray<UEdGraphNode*>& Nodes)
{
	TSet<UObject*> Objects;
	for (UEdGraphNode* Node : Nodes)
	{
		Objects.Add(Node);
	}
	FString Text;
	FEdGraphUtilities::ExportNodesToText(Objects, Text);
	return Text;
}

FString NodeTextTest::Compile(UBlueprint* Blueprint)
{
	FCompilerResultsLog Results;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
	TArray<FString> Lines;
	// Messages are not filtered by severity, so a note or warning also makes the result non-empty.
	for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
	{
		Lines.Add(Message->ToText().ToString());
	}
	return FString::Join(Lines, TEXT("\n"));
}

namespace
{
	// The checks of one row of a table of calls; OutCall stays null where the node is not a call of a declared function.
	void ExpectPastedCall(
		UEdGraph* Graph, const FString& NodeName, const NodeTextTest::FCallCase& Case, NodeTextTest::EPinsShown Shown, const UK2Node_CallFunction*& OutCall)
	{
		// The block has no pin lines, so the pins compared below come from the function's
		// declaration and not from the text.
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, NodeTextTest::CallHead(*NodeName, Case.Owner, Case.Function, Case.bPure) + TEXT("End Object\n"));
		ASSERT_EQ(Pasted.Num(), 1) << "the block is a node";
		// Reading the first element is valid only because the count was asserted to be 1.
		const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(*Pasted.CreateConstIterator());
		ASSERT_NE(Call, nullptr);
		const UFunction* Function = Call->GetTargetFunction();
		ASSERT_NE(Function, nullptr) << "the owner declares the function";
		// Checks the function's own flag apart from the node, because the pasted text already told
		// the node whether it is pure.
		EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), Case.bPure) << "the engine declares it pure or not";
		EXPECT_EQ(Call->IsNodePure(), Case.bPure);
		EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(Call, Shown)), TCHAR_TO_UTF8(*Case.Pins));
		// Reached even after a failed EXPECT, so the caller's pointer stays null only when an
		// ASSERT stopped the checks.
		OutCall = Call;
	}

	// The checks of a pasted bound event; OutEvent stays null where the node is not an event of a declared dispatcher.
	void ExpectBoundEvent(const TSet<UEdGraphNode*>& Pasted, const FString& Pins, NodeTextTest::EPinsShown Shown, const UK2Node_ComponentBoundEvent*& OutEvent)
	{
		ASSERT_EQ(Pasted.Num(), 1) << "the block is a node";
		const UK2Node_ComponentBoundEvent* Event = Cast<UK2Node_ComponentBoundEvent>(*Pasted.CreateConstIterator());
		ASSERT_NE(Event, nullptr);
		// A bound event can exist as a node without resolving its dispatcher, so the lookup is
		// asserted before the pins are compared.
		ASSERT_NE(Event->GetTargetDelegateProperty(), nullptr) << "the component declares the dispatcher";
		EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::DescribeDeclaredPins(Event, Shown)), TCHAR_TO_UTF8(*NodeTextTest::EventPins(Pins)));
		OutEvent = Event;
	}
}

TArray<const UK2Node_CallFunction*> NodeTextTest::ExpectPastedCalls(UEdGraph* Graph, const TArray<FCallCase>& Cases, EPinsShown Shown)
{
	TArray<const UK2Node_CallFunction*> Calls;
	for (const FCallCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s::%s"), Case.Owner, Case.Function)));
		const UK2Node_CallFunction* Call = nullptr;
		// The number is the row's index, because a failed row adds its null as well: the third row
		// is always K2Node_CallFunction_2. The same rule lets callers match results to rows by
		// index.
		ExpectPastedCall(Graph, FString::Printf(TEXT("K2Node_CallFunction_%d"), Calls.Num()), Case, Shown, Call);
		Calls.Add(Call);
	}
	return Calls;
}

const UK2Node_ComponentBoundEvent* NodeTextTest::ExpectPastedBoundEvent(UEdGraph* Graph, const FString& Text, const FString& Pins, EPinsShown Shown)
{
	const UK2Node_ComponentBoundEvent* Event = nullptr;
	ExpectBoundEvent(Paste(Graph, Text), Pins, Shown, Event);
	return Event;
}
