#pragma once

#include "CoreMinimal.h"

class UBlueprint;
class UEdGraph;
class UEdGraphNode;
class UEdGraphPin;
class UK2Node_CallFunction;
class UK2Node_ComponentBoundEvent;

// Helpers for tests that paste small hand-written node text in the editor's Copy form into a graph and check the
// nodes, pins and links the paste made, and what the compiler says of them.
namespace NodeTextTest
{
	// Which of a node's declared pins a description lists.
	enum class EPinsShown : uint8
	{
		// Every one, the hidden ones marked "(hidden)".
		All,
		// The ones the editor draws: the hidden ones left out.
		Visible,
	};

	// "in Name: category[/subcategory][ object][ []][ &][ = default][ (advanced)][ (hidden)]", what a pasted link or
	// default depends on; a default that is the one of the pin's type ("0.0", "false", "None") is left out.
	FString DescribeTextPin(const UEdGraphPin* Pin);

	// The default a pin holds beyond the one of its type ("0.0", "false", "None"), or empty.
	FString DeclaredDefault(const UEdGraphPin* Pin);

	// The pins a node's declaration gives it, one a line: the exec pins and the target left out.
	FString DescribeDeclaredPins(const UEdGraphNode* Node, EPinsShown Shown = EPinsShown::All);

	// The declared pins of an event, as DescribeDeclaredPins gives them: its delegate output first, then those given.
	FString EventPins(const FString& Pins);

	// A pin record as the editor writes it; Direction and Links are "" for an input and an unwired pin.
	FString PinLine(const TCHAR* Id, const TCHAR* Name, const TCHAR* Direction, const FString& Type, const TCHAR* Links = TEXT(""));

	// The pin type fields of a structure of that path.
	FString StructType(const TCHAR* Path);

	// The pin type fields of an object of the class of that path.
	FString ObjectType(const TCHAR* ClassPath);

	// The pin type fields of a delegate of that signature function; SignatureParent is the path of its package, or of
	// the class that declares it.
	FString DelegateType(const FString& SignatureParent, const TCHAR* Signature);

	// The head of a call of a function of that class, as the editor writes it.
	FString CallHead(const TCHAR* NodeName, const TCHAR* Owner, const TCHAR* Function, bool bPure);

	// The head of an event the Blueprint overrides from that class, as the editor writes it.
	FString EventHead(const TCHAR* NodeName, const TCHAR* Owner, const TCHAR* Event);

	// The head of an event bound to a dispatcher of the Blueprint's component variable, as the editor writes it:
	// OwnerClass is the path of the class that declares the dispatcher, SignatureParent the path of the object that
	// holds the signature function (its package, or the class for a type declared in it).
	FString BoundEventHead(const TCHAR* NodeName, const TCHAR* BlueprintName, const TCHAR* Component, const TCHAR* OwnerClass, const TCHAR* Dispatcher,
		const FString& SignatureParent, const TCHAR* Signature);

	// The number of link ends on the nodes' pins: each link between two of them counts twice.
	int32 LinkEnds(const TSet<UEdGraphNode*>& Nodes);

	// The node of that object name, compared case-sensitively, or null.
	UEdGraphNode* FindNamed(const TSet<UEdGraphNode*>& Nodes, const TCHAR* Name);

	// The Blueprint's event graph, emptied of the nodes a new Blueprint starts with; null when it has none.
	UEdGraph* EmptyEventGraph(UBlueprint* Blueprint);

	// The graph's nodes.
	TSet<UEdGraphNode*> NodesOf(const UEdGraph* Graph);

	// Pastes the text into the graph; a test failure when the paste skips a block or logs a warning.
	TSet<UEdGraphNode*> Paste(UEdGraph* Graph, const FString& Text);

	// The nodes' text, as the editor's Copy writes it.
	FString ExportText(const TArray<UEdGraphNode*>& Nodes);

	// A text's lines without the pin tool tips, which the editor writes from the members' documentation the stand-in
	// does not hold.
	TArray<FString> LinesWithoutToolTips(const FString& Text);

	// The lines of Expected that Written (tool tips left out) lacks or writes out of their order, one a line.
	FString LinesNotWrittenBack(const TArray<FString>& Expected, const FString& Written);

	// Where the copy writes the pasted text's node members (the lines between a block's head and its pins) or the pins
	// of those ids otherwise than the text does, one a line; empty when the copy writes them back.
	FString DescribeNotWrittenBack(const FString& Pasted, const FString& Copied, const TArray<FString>& PinIds);

	// Where the copy writes the pin records of the pasted text, all but those of the ids left out, otherwise than the
	// text does (field by field, then their order), one a line; empty when the copy writes them back.
	FString DescribePinsNotWrittenBack(const FString& Pasted, const FString& Copied, const TArray<FString>& LeftOut = {});

	// Compiles the Blueprint; the compiler's messages, one a line, empty for a clean compile.
	FString Compile(UBlueprint* Blueprint);

	// The pin records of a text (tool tips aside), counted.
	int32 CountPinRecords(const FString& Text);

	// Each pin as "<in|out> Name 'Label'[=Default][ hidden][ -> Node.Pin...]", in pin order, joined by ", ".
	FString DescribePins(const UEdGraphNode* Node);

	// Wires the output of From to the input of To, both found by name.
	void Link(UEdGraphNode* From, const TCHAR* Output, UEdGraphNode* To, const TCHAR* Input);

	// The node the input is wired to when it has exactly one link, or null.
	const UEdGraphNode* LinkedFrom(const UEdGraphNode* Node, const TCHAR* Input);

	// A row of a table of calls: the class and the function called, whether the engine declares it pure, and the
	// pins its declaration gives a call, as DescribeDeclaredPins lists them.
	struct FCallCase
	{
		const TCHAR* Owner;
		const TCHAR* Function;
		bool bPure;
		FString Pins;
	};

	// Pastes a call of each row's function into the graph, as K2Node_CallFunction_0, _1 and on, and checks that each
	// is one call node of a function its owner declares, pure as the row says, with the row's pins. A failure names
	// the row by its owner and function. The calls in the rows' order, null for a row whose call was not made.
	TArray<const UK2Node_CallFunction*> ExpectPastedCalls(UEdGraph* Graph, const TArray<FCallCase>& Cases, EPinsShown Shown = EPinsShown::All);

	// Pastes the text, one event bound to a component's dispatcher, and checks that the event finds the dispatcher and
	// that its declared pins are the delegate output and then those given. The event, or null where a check failed.
	const UK2Node_ComponentBoundEvent* ExpectPastedBoundEvent(UEdGraph* Graph, const FString& Text, const FString& Pins, EPinsShown Shown = EPinsShown::All);
}
