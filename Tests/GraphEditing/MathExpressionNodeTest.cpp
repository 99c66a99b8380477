#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_MathExpression.h"
#include "K2Node_Tunnel.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

namespace
{
	/** The value a pin receives, written as the calls that make it: "Add_DoubleDouble(a, 2)". */
	FString DescribeMathValue(const UEdGraphPin* Input)
	{
		if (Input->LinkedTo.IsEmpty())
		{
			return Input->DefaultValue;
		}
		const UEdGraphPin* Source = Input->LinkedTo[0];
		const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Source->GetOwningNode());
		if (!Call)
		{
			return Source->PinName.ToString();
		}
		TArray<FString> Args;
		for (const UEdGraphPin* Pin : Call->Pins)
		{
			if (Pin->Direction == EGPD_Input && !Pin->bHidden)
			{
				Args.Add(DescribeMathValue(Pin));
			}
		}
		return Call->GetFunctionName().ToString() + TEXT("(") + FString::Join(Args, TEXT(", ")) + TEXT(")");
	}

	FString DescribeMathPins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			const FEdGraphPinType& Type = Pin->PinType;
			Lines.Add(FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString()
				+ (Type.PinSubCategory.IsNone() ? FString() : TEXT("/") + Type.PinSubCategory.ToString()));
		}
		return FString::Join(Lines, TEXT(", "));
	}
}

/** A fresh Actor Blueprint with a Math Expression node placed from the menu in its event graph. */
class MathExpressionNodeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_MathExpression"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
		for (const auto& Pair : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Pair.Value)
			{
				if (Spawner->NodeClass == UK2Node_MathExpression::StaticClass())
				{
					Node = Cast<UK2Node_MathExpression>(Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0)));
				}
			}
		}
		ASSERT_NE(Node, nullptr);
	}

	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_MathExpression")); }

	FString Graphed(const UK2Node_MathExpression* ExpressionNode) const
	{
		const UK2Node_Tunnel* Exit = ExpressionNode->GetBoundTunnel(false);
		const UEdGraphPin* Result = Exit ? Exit->FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Input) : nullptr;
		return Result ? DescribeMathValue(Result) : FString(TEXT("<no result>"));
	}

	FString Compile()
	{
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	UK2Node_MathExpression* Node = nullptr;
};

TEST_F(MathExpressionNodeTest, AnExpressionBecomesCallsOfTheMathLibraryWithItsNamesAsInputs)
{
	EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::MenuTitle).ToString(), TEXT("Add Math Expression..."));
	const struct
	{
		const TCHAR* Expression;
		const TCHAR* Graph;
		const TCHAR* Pins;
		const char* Why;
	} Cases[] = {
		{TEXT("(a + b) * 0.5"), TEXT("Multiply_DoubleDouble(Add_DoubleDouble(a, b), 0.5)"),
			TEXT("in a: real/double, in b: real/double, out ReturnValue: real/double"), "parentheses first"},
		{TEXT("a + b * c"), TEXT("Add_DoubleDouble(a, Multiply_DoubleDouble(b, c))"),
			TEXT("in a: real/double, in b: real/double, in c: real/double, out ReturnValue: real/double"), "products bind tighter than sums"},
		{TEXT("a - b - c"), TEXT("Subtract_DoubleDouble(Subtract_DoubleDouble(a, b), c)"),
			TEXT("in a: real/double, in b: real/double, in c: real/double, out ReturnValue: real/double"), "operators of one level group from the left"},
		{TEXT("x % 2 >= 1 && (y < 0 || y != x)"),
			TEXT("BooleanAND(GreaterEqual_DoubleDouble(Percent_FloatFloat(x, 2), 1), BooleanOR(Less_DoubleDouble(y, 0), NotEqual_DoubleDouble(y, x)))"),
			TEXT("in x: real/double, in y: real/double, out ReturnValue: bool"), "comparisons and logic take the library's boolean functions"},
		{TEXT("fclamp(t, 0, 1.5)"), TEXT("FClamp(t, 0, 1.5)"), TEXT("in t: real/double, out ReturnValue: real/double"), "functions by name, any case"},
		{TEXT("a == a"), TEXT("EqualEqual_DoubleDouble(a, a)"), TEXT("in a: real/double, out ReturnValue: bool"), "a name used twice is one input"},
		{TEXT("true || false"), TEXT("BooleanOR(true, false)"), TEXT("out ReturnValue: bool"), "true and false are values"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		Node->OnRenameNode(Case.Expression);
		EXPECT_EQ(Node->ErrorMsg, FString());
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Case.Expression);
		EXPECT_EQ(Graphed(Node), Case.Graph);
		EXPECT_EQ(DescribeMathPins(Node), Case.Pins);
		EXPECT_EQ(Compile(), FString());
	}
}

TEST_F(MathExpressionNodeTest, AnExpressionThatCannotBeBuiltKeepsTheGraphAndFailsTheCompile)
{
	Node->OnRenameNode(TEXT("a * 2"));
	ASSERT_EQ(Graphed(Node), TEXT("Multiply_DoubleDouble(a, 2)"));
	// A delay that runs reads the expression's value: the compile checks only what runs and the values that reads.
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -400, 0);
	Event->CustomFunctionName = TEXT("Run");
	UK2Node_CallFunction* Delay = AddTestNode<UK2Node_CallFunction>(Graph, 300, 0);
	Delay->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("Delay")));
	Delay->ReconstructNode();
	Event->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Delay->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
	UEdGraphPin* const* Result = Node->Pins.FindByPredicate([](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Output; });
	ASSERT_NE(Result, nullptr);
	(*Result)->MakeLinkTo(Delay->FindPinChecked(TEXT("Duration")));
	ASSERT_EQ(Compile(), FString());
	const struct
	{
		FString Expression;
		const TCHAR* Error;
	} Cases[] = {
		{TEXT("a +"), TEXT("The expression ends where a value was expected")},
		{TEXT("(a"), TEXT("Missing ')'")},
		{TEXT("a b"), TEXT("Unexpected 'b' after the expression")},
		{TEXT("a $ b"), TEXT("Unexpected character '$' at position 3")},
		{TEXT("a + )"), TEXT("Unexpected ')' where a value was expected")},
		{TEXT("Sqrtx(1)"), TEXT("Unknown function 'Sqrtx'")},
		{TEXT("FClamp(1, 2)"), TEXT("No function 'FClamp' takes (double, double)")},
		{TEXT("FClamp(1, 2; 3)"), TEXT("Unexpected character ';' at position 12")},
		{TEXT("Lerp(1, 2 3)"), TEXT("Expected ',' or ')' in the arguments of Lerp")},
		{TEXT("true + 1"), TEXT("No operator '+' takes (bool, double)")},
		{TEXT("-x"), TEXT("Currently, unary operators (-x) are prohibited in expressions")},
		{TEXT("a * -2"), TEXT("Currently, unary operators (-2) are prohibited in expressions")},
		{TEXT("a && !(b < Sqrt(2))"), TEXT("Currently, unary operators (!(b < Sqrt(2))) are prohibited in expressions")},
		{TEXT(""), TEXT("The expression ends where a value was expected")},
		{FString::ChrN(65, TEXT('(')) + TEXT("a") + FString::ChrN(65, TEXT(')')), TEXT("The expression nests deeper than 64 levels")},
		{FString::ChrN(100000, TEXT('-')) + TEXT("a"), TEXT("The expression nests deeper than 64 levels")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Expression.Left(40)));
		Node->OnRenameNode(Case.Expression);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->ErrorMsg)), std::string(TCHAR_TO_UTF8(Case.Error)));
		EXPECT_EQ(Graphed(Node), TEXT("Multiply_DoubleDouble(a, 2)")) << "the graph stays as it was";
		const FString Expected = FString(TEXT("Invalid expression in ")) + Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString() + TEXT(" : ") + Case.Error;
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Compile())), std::string(TCHAR_TO_UTF8(*Expected)));
	}
	Node->OnRenameNode(TEXT("a * 3"));
	EXPECT_EQ(Compile(), FString()) << "a good expression clears the error";
}

TEST_F(MathExpressionNodeTest, ACopiedExpressionPastesWithItsGraphAndCompiles)
{
	Node->OnRenameNode(TEXT("FClamp(speed * 2, 0, limit)"));
	FString Text;
	FEdGraphUtilities::ExportNodesToText({Node}, Text);
	EXPECT_NE(Text.Find(TEXT("Expression=\"FClamp(speed * 2, 0, limit)\"")), INDEX_NONE);
	EXPECT_NE(Text.Find(TEXT("bMadeAfterRotChange=True")), INDEX_NONE);

	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	ASSERT_EQ(Imported.Num(), 1);
	const UK2Node_MathExpression* Pasted = Cast<UK2Node_MathExpression>(*Imported.CreateConstIterator());
	ASSERT_NE(Pasted, nullptr);
	EXPECT_NE(Pasted->BoundGraph, Node->BoundGraph);
	EXPECT_EQ(Pasted->Expression, Node->Expression);
	// Made again, the literal 0 reads as the 0.0 its pin was made with, and the pin takes that.
	EXPECT_EQ(Graphed(Pasted), TEXT("FClamp(Multiply_DoubleDouble(speed, 2), 0.0, limit)"));
	EXPECT_EQ(DescribeMathPins(Pasted), TEXT("in speed: real/double, in limit: real/double, out ReturnValue: real/double"));
	EXPECT_EQ(Compile(), FString());
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}
