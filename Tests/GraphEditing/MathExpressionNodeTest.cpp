#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_MathExpression.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_Tunnel.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include <gtest/gtest.h>

namespace
{
	/** The value a pin receives, written as the calls and getters that make it: "Add_DoubleDouble(Get Speed, 2)". */
	FString DescribeMathValue(const UEdGraphPin* Input)
	{
		if (Input->LinkedTo.IsEmpty())
		{
			return Input->DefaultValue;
		}
		const UEdGraphPin* Source = Input->LinkedTo[0];
		if (const UK2Node_VariableGet* Getter = Cast<UK2Node_VariableGet>(Source->GetOwningNode()))
		{
			const FMemberReference& Reference = Getter->VariableReference;
			return TEXT("Get ") + Getter->GetVarNameString() + (Reference.IsLocalScope() ? TEXT(" of ") + Reference.GetMemberScopeName() : FString());
		}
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

	/** The node's pins, "in a: real/double, out ReturnValue: bool"; an orphaned pin is marked "(orphaned)". */
	FString DescribeMathPins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			const FEdGraphPinType& Type = Pin->PinType;
			Lines.Add(FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString()
				+ (Type.PinSubCategory.IsNone() ? FString() : TEXT("/") + Type.PinSubCategory.ToString()) + (Pin->bOrphanedPin ? TEXT(" (orphaned)") : TEXT("")));
		}
		return FString::Join(Lines, TEXT(", "));
	}

	/** The result the node's graph computes, written as DescribeMathValue writes it. */
	FString Graphed(const UK2Node_MathExpression* ExpressionNode)
	{
		const UK2Node_Tunnel* Exit = ExpressionNode->GetBoundTunnel(false);
		const UEdGraphPin* Result = Exit ? Exit->FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Input) : nullptr;
		return Result ? DescribeMathValue(Result) : FString(TEXT("<no result>"));
	}

	/** Each node of the node's graph and where it stands: "K2Node_Tunnel (0, -70)", "Add_DoubleDouble (240, -80)". */
	FString DescribeLayout(const UK2Node_MathExpression* ExpressionNode)
	{
		TArray<FString> Lines;
		for (const UEdGraphNode* Inner : ExpressionNode->BoundGraph->Nodes)
		{
			const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Inner);
			const FString Name = Call ? Call->GetFunctionName().ToString() : Inner->GetClass()->GetName();
			Lines.Add(FString::Printf(TEXT("%s (%d, %d)"), *Name, Inner->NodePosX, Inner->NodePosY));
		}
		return FString::Join(Lines, TEXT(", "));
	}

	/** The user pins of the graph's entry, then of its exit: "a, b | ReturnValue". */
	FString DescribeTunnelPins(const UK2Node_MathExpression* ExpressionNode)
	{
		TArray<FString> Sides;
		for (const bool bEntry : {true, false})
		{
			TArray<FString> Names;
			for (const TSharedPtr<FUserPinInfo>& PinInfo : ExpressionNode->GetBoundTunnel(bEntry)->UserDefinedPins)
			{
				Names.Add(PinInfo->PinName.ToString());
			}
			Sides.Add(FString::Join(Names, TEXT(", ")));
		}
		return FString::Join(Sides, TEXT(" | "));
	}

	/** A line of the node text indented to a nested object's depth (a line of the helpers is indented one level). */
	FString Nested(int32 Levels, const FString& Lines)
	{
		TArray<FString> Split;
		Lines.ParseIntoArrayLines(Split);
		FString Result;
		for (const FString& Line : Split)
		{
			Result += FString::ChrN(3 * Levels, TEXT(' ')) + Line + TEXT("\n");
		}
		return Result;
	}

	/**
	 * A Math Expression node as the editor copies one built from "a + 2": its graph of two tunnels and one call, the
	 * expression text as given (the editor writes the text the tree wrote, "(a + 2)").
	 */
	FString EngineMathExpressionText(const TCHAR* Expression)
	{
		using namespace PinRecords;
		const FString Path = TEXT("/Game/BP_MathExpression.BP_MathExpression:EventGraph.K2Node_MathExpression_7");
		const FString GraphPath = Path + TEXT(".MathExpression");
		const FString Tunnel = TEXT("/Script/BlueprintGraph.K2Node_Tunnel");
		const FString Call = TEXT("/Script/BlueprintGraph.K2Node_CallFunction");
		const FString Math = TEXT("/Script/BlueprintGraph.K2Node_MathExpression");
		return FString::Printf(TEXT("Begin Object Class=%s Name=\"K2Node_MathExpression_7\" ExportPath=\"%s'%s'\"\n"), *Math, *Math, *Path)
			+ FString::Printf(TEXT("   Begin Object Class=/Script/Engine.EdGraph Name=\"MathExpression\" ExportPath=\"/Script/Engine.EdGraph'%s'\"\n"), *GraphPath)
			+ FString::Printf(TEXT("      Begin Object Class=%s Name=\"K2Node_Tunnel_0\" ExportPath=\"%s'%s.K2Node_Tunnel_0'\"\n      End Object\n"), *Tunnel, *Tunnel, *GraphPath)
			+ FString::Printf(TEXT("      Begin Object Class=%s Name=\"K2Node_Tunnel_1\" ExportPath=\"%s'%s.K2Node_Tunnel_1'\"\n      End Object\n"), *Tunnel, *Tunnel, *GraphPath)
			+ FString::Printf(TEXT("      Begin Object Class=%s Name=\"K2Node_CallFunction_0\" ExportPath=\"%s'%s.K2Node_CallFunction_0'\"\n      End Object\n"), *Call, *Call, *GraphPath)
			+ TEXT("   End Object\n")
			+ FString::Printf(TEXT("   Begin Object Name=\"MathExpression\" ExportPath=\"/Script/Engine.EdGraph'%s'\"\n"), *GraphPath)
			+ FString::Printf(TEXT("      Begin Object Name=\"K2Node_Tunnel_0\" ExportPath=\"%s'%s.K2Node_Tunnel_0'\"\n"), *Tunnel, *GraphPath)
			+ FString::Printf(TEXT("         OutputSourceNode=\"%s'K2Node_MathExpression_7'\"\n"), *Math)
			+ TEXT("         bCanHaveOutputs=True\n         NodePosY=-70\n         NodeGuid=B1000000000000000000000000000001\n")
			+ Nested(2, EnginePin(TEXT("B1000000000000000000000000000011"), TEXT("a"), {Output, Real, Double, Field(TEXT("LinkedTo"), TEXT("(K2Node_CallFunction_0 B1000000000000000000000000000031,)"))}))
			+ TEXT("         CustomProperties UserDefinedPin (PinName=\"a\",PinType=(PinCategory=\"real\",PinSubCategory=\"double\"),DesiredPinDirection=EGPD_Output)\n")
			+ TEXT("      End Object\n")
			+ FString::Printf(TEXT("      Begin Object Name=\"K2Node_Tunnel_1\" ExportPath=\"%s'%s.K2Node_Tunnel_1'\"\n"), *Tunnel, *GraphPath)
			+ FString::Printf(TEXT("         InputSinkNode=\"%s'K2Node_MathExpression_7'\"\n"), *Math)
			+ TEXT("         bCanHaveInputs=True\n         NodePosX=480\n         NodeGuid=B1000000000000000000000000000002\n")
			+ Nested(2, EnginePin(TEXT("B1000000000000000000000000000021"), TEXT("ReturnValue"), {Real, Double, Field(TEXT("LinkedTo"), TEXT("(K2Node_CallFunction_0 B1000000000000000000000000000033,)"))}))
			+ TEXT("         CustomProperties UserDefinedPin (PinName=\"ReturnValue\",PinType=(PinCategory=\"real\",PinSubCategory=\"double\"),DesiredPinDirection=EGPD_Input)\n")
			+ TEXT("      End Object\n")
			+ FString::Printf(TEXT("      Begin Object Name=\"K2Node_CallFunction_0\" ExportPath=\"%s'%s.K2Node_CallFunction_0'\"\n"), *Call, *GraphPath)
			+ TEXT("         bDefaultsToPureFunc=True\n")
			+ TEXT("         FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"Add_DoubleDouble\")\n")
			+ TEXT("         NodePosX=240\n         NodeGuid=B1000000000000000000000000000003\n")
			+ Nested(2, EnginePin(TEXT("B1000000000000000000000000000030"), TEXT("self"),
							{Target, Object, SubObject(TEXT("/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'")),
								Field(TEXT("DefaultObject"), TEXT("\"/Script/Engine.Default__KismetMathLibrary\"")), Hidden}))
			+ Nested(2, EnginePin(TEXT("B1000000000000000000000000000031"), TEXT("A"),
							{Real, Double, Field(TEXT("DefaultValue"), TEXT("\"0.0\"")), Field(TEXT("AutogeneratedDefaultValue"), TEXT("\"0.0\"")),
								Field(TEXT("LinkedTo"), TEXT("(K2Node_Tunnel_0 B1000000000000000000000000000011,)"))}))
			+ Nested(2, EnginePin(TEXT("B1000000000000000000000000000032"), TEXT("B"), {Real, Double, Field(TEXT("DefaultValue"), TEXT("\"2\"")),
																						  Field(TEXT("AutogeneratedDefaultValue"), TEXT("\"1.000000\""))}))
			+ Nested(2, EnginePin(TEXT("B1000000000000000000000000000033"), TEXT("ReturnValue"), {Output, Real, Double, Field(TEXT("DefaultValue"), TEXT("\"0.0\"")),
																									Field(TEXT("AutogeneratedDefaultValue"), TEXT("\"0.0\"")),
																									Field(TEXT("LinkedTo"), TEXT("(K2Node_Tunnel_1 B1000000000000000000000000000021,)"))}))
			+ TEXT("      End Object\n")
			+ TEXT("      Schema=\"/Script/CoreUObject.Class'/Script/BlueprintGraph.EdGraphSchema_K2'\"\n")
			+ FString::Printf(TEXT("      Nodes(0)=\"%s'K2Node_Tunnel_0'\"\n      Nodes(1)=\"%s'K2Node_Tunnel_1'\"\n      Nodes(2)=\"%s'K2Node_CallFunction_0'\"\n"), *Tunnel, *Tunnel, *Call)
			+ TEXT("   End Object\n")
			+ FString::Printf(TEXT("   Expression=\"%s\"\n"), Expression)
			+ TEXT("   bMadeAfterRotChange=True\n")
			+ TEXT("   BoundGraph=\"/Script/Engine.EdGraph'MathExpression'\"\n")
			+ FString::Printf(TEXT("   OutputSourceNode=\"%s'MathExpression.K2Node_Tunnel_1'\"\n   InputSinkNode=\"%s'MathExpression.K2Node_Tunnel_0'\"\n"), *Tunnel, *Tunnel)
			+ TEXT("   NodePosX=320\n   NodePosY=96\n   NodeGuid=B1000000000000000000000000000004\n")
			+ EnginePin(TEXT("B1000000000000000000000000000041"), TEXT("a"), {Real, Double})
			+ EnginePin(TEXT("B1000000000000000000000000000042"), TEXT("ReturnValue"), {Output, Real, Double})
			+ TEXT("End Object\n");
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
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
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

	/** Sets the expression, as renaming the node does, and checks the graph it built and what the compile says. */
	void ExpectBuilt(const FString& Typed, const TCHAR* Stored, const TCHAR* Computes, const TCHAR* Pins)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Typed));
		Node->OnRenameNode(Typed);
		EXPECT_EQ(Node->Expression, Stored) << "the expression as its tree writes it";
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::ListView).ToString(), FString(Stored).Mid(1, FCString::Strlen(Stored) - 2));
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), FString(Stored).Mid(1, FCString::Strlen(Stored) - 2) + TEXT("\nMath Expression"));
		EXPECT_EQ(Graphed(Node), Computes);
		EXPECT_EQ(DescribeMathPins(Node), Pins);
		EXPECT_EQ(NodeTextTest::Compile(Blueprint), FString());
	}

	/** Adds a member variable to the Blueprint. */
	void AddVariable(const TCHAR* Name, FName Category, FName SubCategory = NAME_None, UObject* SubCategoryObject = nullptr)
	{
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, MakeTestPinType(Category, SubCategory, SubCategoryObject)));
	}

	/** The text with each "$Name" of a member or local variable of Owner written as the expression keeps it: the variable's id. */
	static FString WithIds(const UBlueprint* Owner, FString Text)
	{
		TArray<FBPVariableDescription> Variables = Owner->NewVariables;
		TArray<UK2Node_FunctionEntry*> Entries;
		FBlueprintEditorUtils::GetAllNodesOfClass(Owner, Entries);
		for (const UK2Node_FunctionEntry* Entry : Entries)
		{
			Variables.Append(Entry->LocalVariables);
		}
		for (const FBPVariableDescription& Variable : Variables)
		{
			Text.ReplaceInline(*(TEXT("$") + Variable.VarName.ToString()), *Variable.VarGuid.ToString(EGuidFormats::DigitsWithHyphensInBraces), ESearchCase::CaseSensitive);
		}
		return Text;
	}

	/** A Math Expression node placed in Graph, its expression typed. */
	static UK2Node_MathExpression* PlaceExpression(UEdGraph* Graph, const TCHAR* Typed)
	{
		UK2Node_MathExpression* Placed = Cast<UK2Node_MathExpression>(UBlueprintNodeSpawner::Create(UK2Node_MathExpression::StaticClass())->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0)));
		Placed->OnRenameNode(Typed);
		return Placed;
	}

	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	UK2Node_MathExpression* Node = nullptr;
};

TEST_F(MathExpressionNodeTest, AGoodExpressionBecomesLibraryCallsAndIsKeptAsItsTreeWritesIt)
{
	EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::MenuTitle).ToString(), TEXT("Add Math Expression..."));
	EXPECT_EQ(Node->BoundGraph->GetName(), TEXT("MathExpression"));
	const struct
	{
		const TCHAR* Typed;
		const TCHAR* Stored;
		const TCHAR* Computes;
		const TCHAR* Pins;
	} Cases[] = {
		// Every operation in parentheses, spaced; a fraction as "%f" writes it, an integer as typed.
		{TEXT("(a+b)*0.5"), TEXT("((a + b) * 0.500000)"), TEXT("Multiply_DoubleDouble(Add_DoubleDouble(a, b), 0.500000)"),
			TEXT("in a: real/double, in b: real/double, out ReturnValue: real/double")},
		{TEXT("a + b * c"), TEXT("(a + (b * c))"), TEXT("Add_DoubleDouble(a, Multiply_DoubleDouble(b, c))"),
			TEXT("in a: real/double, in b: real/double, in c: real/double, out ReturnValue: real/double")},
		{TEXT("a - b - c"), TEXT("((a - b) - c)"), TEXT("Subtract_DoubleDouble(Subtract_DoubleDouble(a, b), c)"),
			TEXT("in a: real/double, in b: real/double, in c: real/double, out ReturnValue: real/double")},
		// An integer takes a double's function once no integer one fits.
		{TEXT("x % 2 >= 1 && (y < 0 || y != x)"), TEXT("(((x % 2) >= 1) && ((y < 0) || (y != x)))"),
			TEXT("BooleanAND(GreaterEqual_DoubleDouble(Percent_FloatFloat(x, 2), 1), BooleanOR(Less_DoubleDouble(y, 0), NotEqual_DoubleDouble(y, x)))"),
			TEXT("in x: real/double, in y: real/double, out ReturnValue: bool")},
		// A function by an alias of any case, kept as typed; a hexadecimal integer and a fraction's "f" read as numbers.
		{TEXT("Clamp( t ,0x10, 1.5f)"), TEXT("(Clamp(t, 16, 1.500000))"), TEXT("FClamp(t, 16, 1.500000)"), TEXT("in t: real/double, out ReturnValue: real/double")},
		{TEXT("a == A"), TEXT("(a == A)"), TEXT("EqualEqual_DoubleDouble(a, a)"), TEXT("in a: real/double, out ReturnValue: bool")},
		{TEXT("true || False"), TEXT("(TRUE || FALSE)"), TEXT("BooleanOR(TRUE, FALSE)"), TEXT("out ReturnValue: bool")},
		{TEXT("a /* half */ * 2 // of a"), TEXT("(a * 2)"), TEXT("Multiply_DoubleDouble(a, 2)"), TEXT("in a: real/double, out ReturnValue: real/double")},
	};
	for (const auto& Case : Cases)
	{
		ExpectBuilt(Case.Typed, Case.Stored, Case.Computes, Case.Pins);
	}

	// Deeper operations stand further left, each column's nodes centred on the row, snapped to the grid.
	Node->OnRenameNode(TEXT("(a + b) * 2"));
	EXPECT_EQ(DescribeLayout(Node), TEXT("K2Node_Tunnel (0, -70), K2Node_Tunnel (720, 0), Add_DoubleDouble (240, -80), Multiply_DoubleDouble (480, 0)"));
	// The stored text builds the same graph again.
	const FString Stored = Node->Expression;
	Node->ReconstructNode();
	EXPECT_EQ(Node->Expression, Stored);
	EXPECT_EQ(Graphed(Node), TEXT("Multiply_DoubleDouble(Add_DoubleDouble(a, b), 2)"));
}

TEST_F(MathExpressionNodeTest, ABadExpressionClearsTheGraphKeepsItsTextAndGivesTheCompileItsErrors)
{
	const struct
	{
		FString Typed;
		const TCHAR* Pins;
		FString Messages;
	} Cases[] = {
		// The text does not parse: the inputs stay as they were.
		{TEXT("(b"), TEXT("in a: real/double"), TEXT("PARSE ERROR in ' (b ': Missing ')' in group closing")},
		{TEXT("f(a"), TEXT("in a: real/double"), TEXT("PARSE ERROR in ' f(a ': Missing ')' in 'f' closing")},
		{TEXT("a b"), TEXT("in a: real/double"), TEXT("PARSE ERROR in ' a b ': Unhandled trailing 'b' at the end of the expression")},
		{TEXT("a $ b"), TEXT("in a: real/double"), TEXT("PARSE ERROR in ' a $ b ': Unhandled trailing '$ b' at the end of the expression")},
		{TEXT("a /* note"), TEXT("in a: real/double"), TEXT("PARSE ERROR in ' a /* note ': No end to a comment by the end of the expression")},
		{TEXT("a ? b :: c"), TEXT("in a: real/double"), TEXT("PARSE ERROR in ' a ? b :: c ': Missing ':' in ?: operator")},
		// It parses but does not build: the inputs are those the expression names.
		{TEXT("b +"), TEXT("in b: real/double"),
			TEXT("Unhandled token '' in expression: ' b + '\nFailed to generate argument #2 for the '+' function, in the expression: ' b + '")},
		{TEXT("Sqrtx(c)"), TEXT("in c: real/double"), TEXT("Unknown function 'Sqrtx' in the expression: ' Sqrtx(c) '")},
		{TEXT("FClamp(a, 0, 1)"), TEXT("in a: real/double"), TEXT("Unknown function 'FClamp' in the expression: ' FClamp(a, 0, 1) '")},
		{TEXT("true + 1"), TEXT(""), TEXT("Cannot find a '+' function that takes the supplied param types, for expression: ' true + 1 '")},
		{TEXT("-c"), TEXT("in c: real/double"), TEXT("Currently, unary operators (-c) are prohibited in expressions: ' -c '")},
		{TEXT("a * -2"), TEXT("in a: real/double"),
			TEXT("Currently, unary operators (-2) are prohibited in expressions: ' a * -2 '\n")
				TEXT("Failed to generate argument #2 for the '*' function, in the expression: ' a * -2 '")},
		// The condition of a conditional is not walked: it makes no input.
		{TEXT("a ? b : c"), TEXT("in b: real/double, in c: real/double"),
			TEXT("Currently, conditional operators (a ? b : c) are prohibited in expressions: ' a ? b : c '")},
		// A variable's guid that names no variable of the Blueprint gives no value.
		{TEXT("{8A3FABCE-342D-4CC4-AFBF-3EECA5DF4795}"), TEXT(""),
			TEXT("No root node generated from the expression: ' {8A3FABCE-342D-4CC4-AFBF-3EECA5DF4795} '")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Typed));
		ExpectBuilt(TEXT("a * 2"), TEXT("(a * 2)"), TEXT("Multiply_DoubleDouble(a, 2)"), TEXT("in a: real/double, out ReturnValue: real/double"));
		Node->OnRenameNode(Case.Typed);
		EXPECT_EQ(Node->Expression, Case.Typed) << "the text stays as typed";
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::ListView).ToString(), Case.Typed);
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString(), Case.Typed + TEXT("\nMath Expression"));
		EXPECT_EQ(Node->BoundGraph->Nodes.Num(), 2) << "only the tunnels are left";
		EXPECT_EQ(Graphed(Node), TEXT("<no result>"));
		EXPECT_EQ(DescribeMathPins(Node), Case.Pins);
		EXPECT_EQ(NodeTextTest::Compile(Blueprint), Case.Messages);
	}

	// Nesting deeper than the parse goes stops it, wherever the nesting comes from.
	for (const FString& Deep : {FString::ChrN(300, TEXT('(')) + TEXT("a") + FString::ChrN(300, TEXT(')')), FString::ChrN(100000, TEXT('!')).Replace(TEXT("!"), TEXT("! ")) + TEXT("a"),
			 TEXT("a") + FString::ChrN(300, TEXT('+')).Replace(TEXT("+"), TEXT(" + a"))})
	{
		Node->OnRenameNode(Deep);
		EXPECT_EQ(Node->Expression, Deep);
		EXPECT_EQ(NodeTextTest::Compile(Blueprint), TEXT("PARSE ERROR in ' ") + Deep + TEXT(" ': The expression nests deeper than 256 levels"));
	}

	// An empty expression builds nothing and reports nothing; the inputs stay.
	ExpectBuilt(TEXT("a * 2"), TEXT("(a * 2)"), TEXT("Multiply_DoubleDouble(a, 2)"), TEXT("in a: real/double, out ReturnValue: real/double"));
	Node->OnRenameNode(TEXT(""));
	EXPECT_EQ(Node->Expression, FString());
	EXPECT_EQ(DescribeTunnelPins(Node), TEXT("a | "));
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), FString());
}

TEST_F(MathExpressionNodeTest, GoodBadGoodKeepsTheResultsLinkAndWritesEachStateInTheNodeText)
{
	UK2Node_CallFunction* Delay = AddTestNode<UK2Node_CallFunction>(Graph, 300, 0);
	Delay->SetFromFunction(FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("Delay")));
	Delay->ReconstructNode();
	ExpectBuilt(TEXT("speed*2"), TEXT("(speed * 2)"), TEXT("Multiply_DoubleDouble(speed, 2)"), TEXT("in speed: real/double, out ReturnValue: real/double"));
	NodeTextTest::Link(Node, TEXT("ReturnValue"), Delay, TEXT("Duration"));

	const struct
	{
		const TCHAR* Typed;
		const TCHAR* Stored;
		const TCHAR* Pins;
		const TCHAR* TunnelPins;
		const TCHAR* InnerNodes;
	} Steps[] = {
		{TEXT("speed * 2"), TEXT("(speed * 2)"), TEXT("in speed: real/double, out ReturnValue: real/double"), TEXT("speed | ReturnValue"),
			TEXT("K2Node_Tunnel (0, -70), K2Node_Tunnel (480, 0), Multiply_DoubleDouble (240, 0)")},
		// The result's pin goes from the graph; the node keeps it, orphaned, for its link.
		{TEXT("speed * (2"), TEXT("speed * (2"), TEXT("in speed: real/double, out ReturnValue: real/double (orphaned)"), TEXT("speed | "),
			TEXT("K2Node_Tunnel (0, -70), K2Node_Tunnel (480, 0)")},
		{TEXT("clamp(speed, 0, limit)"), TEXT("(clamp(speed, 0, limit))"), TEXT("in speed: real/double, in limit: real/double, out ReturnValue: real/double"),
			TEXT("speed, limit | ReturnValue"), TEXT("K2Node_Tunnel (240, 0), K2Node_Tunnel (720, 0), FClamp (480, 0)")},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Step.Typed));
		Node->OnRenameNode(Step.Typed);
		EXPECT_EQ(Node->Expression, Step.Stored);
		EXPECT_EQ(DescribeMathPins(Node), Step.Pins);
		EXPECT_EQ(DescribeTunnelPins(Node), Step.TunnelPins);
		EXPECT_EQ(DescribeLayout(Node), Step.InnerNodes);
		EXPECT_EQ(NodeTextTest::LinkedFrom(Delay, TEXT("Duration")), Node) << "the result keeps its link";

		const FString Text = NodeTextTest::ExportText({Node});
		const TArray<FString> Lines = {FString::Printf(TEXT("   Expression=\"%s\""), Step.Stored), TEXT("   bMadeAfterRotChange=True"),
			TEXT("   BoundGraph=\"/Script/Engine.EdGraph'MathExpression'\"")};
		EXPECT_EQ(NodeTextTest::LinesNotWrittenBack(Lines, Text), FString());
	}
	EXPECT_EQ(Graphed(Node), TEXT("FClamp(speed, 0, limit)"));
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), FString());
}

TEST_F(MathExpressionNodeTest, APastedExpressionIsParsedAgainAndItsGraphBuiltFromIt)
{
	Node->DestroyNode();
	const struct
	{
		const TCHAR* Pasted;
		const TCHAR* Stored;
		const TCHAR* Computes;
		const TCHAR* Pins;
		bool bBuilds;
		const TCHAR* Messages;
	} Cases[] = {
		// As the editor writes it: built again from its text, the same.
		{TEXT("(a + 2)"), TEXT("(a + 2)"), TEXT("Add_DoubleDouble(a, 2)"), TEXT("in a: real/double, out ReturnValue: real/double"), true, TEXT("")},
		// Text as typed is written again as its tree writes it.
		{TEXT("a+2"), TEXT("(a + 2)"), TEXT("Add_DoubleDouble(a, 2)"), TEXT("in a: real/double, out ReturnValue: real/double"), true, TEXT("")},
		// Text that does not parse is kept, its graph cleared.
		{TEXT("(a +"), TEXT("(a +"), TEXT("<no result>"), TEXT("in a: real/double"), false, TEXT("PARSE ERROR in ' (a + ': Missing ')' in group closing")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Pasted));
		const FString Text = EngineMathExpressionText(Case.Pasted);
		const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
		ASSERT_EQ(Pasted.Num(), 1);
		UK2Node_MathExpression* Math = Cast<UK2Node_MathExpression>(*Pasted.CreateConstIterator());
		ASSERT_NE(Math, nullptr);
		EXPECT_EQ(Math->Expression, Case.Stored);
		EXPECT_EQ(Graphed(Math), Case.Computes);
		EXPECT_EQ(DescribeMathPins(Math), Case.Pins);
		EXPECT_EQ(NodeTextTest::Compile(Blueprint), Case.Messages);

		// Copied again: the node's members and pins as pasted but for the expression; its graph's tunnels keep their
		// user pins and the call is made again, with the literal as its pin's value.
		const FString Copied = NodeTextTest::ExportText({Math});
		TArray<FString> Lines = {TEXT("         CustomProperties UserDefinedPin (PinName=\"a\",PinType=(PinCategory=\"real\",PinSubCategory=\"double\"),DesiredPinDirection=EGPD_Output)")};
		if (Case.bBuilds)
		{
			Lines.Add(TEXT("         CustomProperties UserDefinedPin (PinName=\"ReturnValue\",PinType=(PinCategory=\"real\",PinSubCategory=\"double\"),DesiredPinDirection=EGPD_Input)"));
			Lines.Add(TEXT("         FunctionReference=(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.KismetMathLibrary'\",MemberName=\"Add_DoubleDouble\")"));
		}
		Lines.Append({FString::Printf(TEXT("   Expression=\"%s\""), Case.Stored), TEXT("   bMadeAfterRotChange=True"),
			TEXT("   BoundGraph=\"/Script/Engine.EdGraph'MathExpression'\""), TEXT("   NodePosX=320"), TEXT("   NodePosY=96"),
			TEXT("   NodeGuid=B1000000000000000000000000000004")});
		EXPECT_EQ(NodeTextTest::LinesNotWrittenBack(Lines, Copied), FString());
		TMap<FString, PinRecords::FRecord> PastedPins = PinRecords::RecordsOf(Text);
		TMap<FString, PinRecords::FRecord> CopiedPins = PinRecords::RecordsOf(Copied);
		TMap<FString, PinRecords::FRecord> Expected;
		TMap<FString, PinRecords::FRecord> Actual;
		for (const TCHAR* PinId : {TEXT("B1000000000000000000000000000041"), TEXT("B1000000000000000000000000000011")})
		{
			Expected.Add(PinId, PastedPins.FindRef(PinId));
			Actual.Add(PinId, CopiedPins.FindRef(PinId));
		}
		if (Case.bBuilds)
		{
			Expected.Add(TEXT("B1000000000000000000000000000042"), PastedPins.FindRef(TEXT("B1000000000000000000000000000042")));
			Actual.Add(TEXT("B1000000000000000000000000000042"), CopiedPins.FindRef(TEXT("B1000000000000000000000000000042")));
		}
		// The entry's input is wired to the call made again, under the call's new pin.
		Expected[TEXT("B1000000000000000000000000000011")].Remove(TEXT("LinkedTo"));
		Actual[TEXT("B1000000000000000000000000000011")].Remove(TEXT("LinkedTo"));
		EXPECT_EQ(PinRecords::DescribeDifferences(Expected, Actual), FString());
		Math->DestroyNode();
	}
}

TEST_F(MathExpressionNodeTest, ANameOfAVariableOfTheBlueprintIsReadByAGetterInsteadOfAnInput)
{
	AddVariable(TEXT("Speed"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double);
	AddVariable(TEXT("Count"), UEdGraphSchema_K2::PC_Int);
	AddVariable(TEXT("bArmed"), UEdGraphSchema_K2::PC_Boolean);
	AddVariable(TEXT("Level"), UEdGraphSchema_K2::PC_Byte);
	AddVariable(TEXT("Offset"), UEdGraphSchema_K2::PC_Struct, NAME_None, TBaseStructure<FVector>::Get());
	AddVariable(TEXT("Label"), UEdGraphSchema_K2::PC_String);
	AddVariable(TEXT("OnHit"), UEdGraphSchema_K2::PC_MCDelegate);
	const struct
	{
		const TCHAR* Typed;
		const TCHAR* Stored;
		const TCHAR* Title;
		const TCHAR* Computes;
		const TCHAR* Pins;
		const TCHAR* Messages;
	} Cases[] = {
		// The expression keeps the variable's id; the title shows its name.
		{TEXT("Speed * 2"), TEXT("($Speed * 2)"), TEXT("Speed * 2"), TEXT("Multiply_DoubleDouble(Get Speed, 2)"), TEXT("out ReturnValue: real/double"), TEXT("")},
		// A lone variable is its getter wired to the result; the expression is its id alone.
		{TEXT("(Speed)"), TEXT("$Speed"), TEXT("Speed"), TEXT("Get Speed"), TEXT("out ReturnValue: real/double"), TEXT("")},
		// A name matches a variable whatever its case; the getter keeps the name as typed, the title the variable's.
		{TEXT("speed + a"), TEXT("($Speed + a)"), TEXT("Speed + a"), TEXT("Add_DoubleDouble(Get speed, a)"), TEXT("in a: real/double, out ReturnValue: real/double"), TEXT("")},
		// The getter has the variable's type, which picks the function: a byte is read as an integer where no function takes it.
		{TEXT("Count + 1"), TEXT("($Count + 1)"), TEXT("Count + 1"), TEXT("Add_IntInt(Get Count, 1)"), TEXT("out ReturnValue: int"), TEXT("")},
		{TEXT("Count * 0.5"), TEXT("($Count * 0.500000)"), TEXT("Count * 0.500000"), TEXT("Multiply_IntFloat(Get Count, 0.500000)"), TEXT("out ReturnValue: real/double"), TEXT("")},
		{TEXT("bArmed || false"), TEXT("($bArmed || FALSE)"), TEXT("bArmed || FALSE"), TEXT("BooleanOR(Get bArmed, FALSE)"), TEXT("out ReturnValue: bool"), TEXT("")},
		{TEXT("Level + 1"), TEXT("($Level + 1)"), TEXT("Level + 1"), TEXT("Add_IntInt(Conv_ByteToInt(Get Level), 1)"), TEXT("out ReturnValue: int"), TEXT("")},
		{TEXT("Offset * 2"), TEXT("($Offset * 2)"), TEXT("Offset * 2"), TEXT("Multiply_VectorInt(Get Offset, 2)"), TEXT("out ReturnValue: struct"), TEXT("")},
		// A type no function takes, and a dispatcher, which no expression may read: the text stays as typed.
		{TEXT("Label + 1"), TEXT("Label + 1"), TEXT("Label + 1"), TEXT("<no result>"), TEXT(""),
			TEXT("Cannot find a '+' function that takes the supplied param types, for expression: ' Label + 1 '")},
		{TEXT("OnHit + 1"), TEXT("OnHit + 1"), TEXT("OnHit + 1"), TEXT("<no result>"), TEXT(""),
			TEXT("Cannot access the blueprint's 'OnHit' variable from the expression: ' OnHit + 1 '\nFailed to generate argument #1 for the '+' function, in the expression: ' OnHit + 1 '")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Typed));
		Node->OnRenameNode(Case.Typed);
		EXPECT_EQ(Node->Expression, WithIds(Blueprint, Case.Stored));
		EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::ListView).ToString(), Case.Title);
		EXPECT_EQ(Graphed(Node), Case.Computes);
		EXPECT_EQ(DescribeMathPins(Node), Case.Pins);
		EXPECT_EQ(NodeTextTest::Compile(Blueprint), Case.Messages);
	}
}

TEST_F(MathExpressionNodeTest, TheVariablesIdKeepsItThroughARenameAndItsRemovalLeavesTheIdForTheCompileToReport)
{
	// No variable of the name yet: an input.
	ExpectBuilt(TEXT("Speed * 2"), TEXT("(Speed * 2)"), TEXT("Multiply_DoubleDouble(Speed, 2)"), TEXT("in Speed: real/double, out ReturnValue: real/double"));

	// Rebuilt once the Blueprint has it: a getter, and the input goes.
	AddVariable(TEXT("Speed"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double);
	const FString Stored = WithIds(Blueprint, TEXT("($Speed * 2)"));
	Node->ReconstructNode();
	EXPECT_EQ(Node->Expression, Stored);
	EXPECT_EQ(Graphed(Node), TEXT("Multiply_DoubleDouble(Get Speed, 2)"));
	EXPECT_EQ(DescribeTunnelPins(Node), TEXT(" | ReturnValue"));
	EXPECT_EQ(DescribeMathPins(Node), TEXT("out ReturnValue: real/double"));

	// Saved and loaded, the node keeps the id and reads the variable.
	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	Blueprint = Reloaded;
	Node = FindTestNode<UK2Node_MathExpression>(FBlueprintEditorUtils::FindEventGraph(Blueprint));
	ASSERT_NE(Node, nullptr);
	Node->ReconstructNode();
	EXPECT_EQ(Node->Expression, Stored);
	EXPECT_EQ(Graphed(Node), TEXT("Multiply_DoubleDouble(Get Speed, 2)"));
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), FString());

	// Renamed, the id finds the variable under its new name; the stored text is the same.
	Blueprint->NewVariables[0].VarName = TEXT("Velocity");
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	Node->ReconstructNode();
	EXPECT_EQ(Node->Expression, Stored);
	EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::ListView).ToString(), TEXT("Velocity * 2"));
	EXPECT_EQ(Graphed(Node), TEXT("Multiply_DoubleDouble(Get Velocity, 2)"));
	EXPECT_EQ(DescribeMathPins(Node), TEXT("out ReturnValue: real/double"));
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), FString());

	// Removed, the id names nothing: no input is made for it, the text is kept and shown as it stands.
	FBlueprintEditorUtils::RemoveMemberVariable(Blueprint, TEXT("Velocity"));
	Node->ReconstructNode();
	EXPECT_EQ(Node->Expression, Stored);
	EXPECT_EQ(Node->GetNodeTitle(ENodeTitleType::ListView).ToString(), Stored);
	EXPECT_EQ(Graphed(Node), TEXT("<no result>"));
	EXPECT_EQ(DescribeMathPins(Node), TEXT(""));
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), TEXT("Failed to generate argument #1 for the '*' function, in the expression: ' ") + Stored + TEXT(" '"));
}

TEST_F(MathExpressionNodeTest, ALocalVariableIsReadInItsFunctionAndAParentBlueprintsVariableInAChildButANativePropertyIsAnInput)
{
	AddVariable(TEXT("Speed"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double);
	UEdGraph* Fire = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Fire"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Fire, true, nullptr);
	FBPVariableDescription& Step = FindTestNode<UK2Node_FunctionEntry>(Fire)->LocalVariables.AddDefaulted_GetRef();
	Step.VarName = TEXT("Step");
	Step.VarGuid = FGuid::NewGuid();
	Step.VarType = MakeTestPinType(UEdGraphSchema_K2::PC_Int);
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);

	UBlueprint* Child = MakeTestBlueprint(TEXT("/Game/BP_MathExpressionChild"), Blueprint->GeneratedClass);
	ASSERT_NE(Child, nullptr);
	const struct
	{
		UEdGraph* Graph;
		const TCHAR* Typed;
		const TCHAR* Stored;
		const TCHAR* Computes;
		const TCHAR* Pins;
		const TCHAR* GetterPins;
	} Cases[] = {
		// In its function, a local variable is read as a variable of that function: a getter with no target.
		{Fire, TEXT("Step * Speed"), TEXT("($Step * $Speed)"), TEXT("Multiply_IntFloat(Get Step of Fire, Get Speed)"), TEXT("out ReturnValue: real/double"),
			TEXT("out Step: int | out Speed: real/double, in self: object")},
		// Out of it the name is no variable.
		{Graph, TEXT("Step * Speed"), TEXT("(Step * $Speed)"), TEXT("Multiply_DoubleDouble(Step, Get Speed)"), TEXT("in Step: real/double, out ReturnValue: real/double"),
			TEXT("out Speed: real/double, in self: object")},
		// A property of a native parent class is not one of the Blueprint's variables.
		{Graph, TEXT("InitialLifeSpan * 2"), TEXT("(InitialLifeSpan * 2)"), TEXT("Multiply_DoubleDouble(InitialLifeSpan, 2)"),
			TEXT("in InitialLifeSpan: real/double, out ReturnValue: real/double"), TEXT("")},
		// A child Blueprint reads its parent Blueprint's variable.
		{NodeTextTest::EmptyEventGraph(Child), TEXT("Speed * 2"), TEXT("($Speed * 2)"), TEXT("Multiply_DoubleDouble(Get Speed, 2)"), TEXT("out ReturnValue: real/double"),
			TEXT("out Speed: real/double, in self: object")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Typed));
		UK2Node_MathExpression* Placed = PlaceExpression(Case.Graph, Case.Typed);
		EXPECT_EQ(Placed->Expression, WithIds(Blueprint, Case.Stored));
		EXPECT_EQ(Placed->GetNodeTitle(ENodeTitleType::ListView).ToString(), FString(Case.Stored).Mid(1, FCString::Strlen(Case.Stored) - 2).Replace(TEXT("$"), TEXT("")));
		EXPECT_EQ(Graphed(Placed), Case.Computes);
		EXPECT_EQ(DescribeMathPins(Placed), Case.Pins);
		TArray<UK2Node_VariableGet*> Getters;
		Placed->BoundGraph->GetNodesOfClass(Getters);
		TArray<FString> GetterPins;
		for (const UK2Node_VariableGet* Getter : Getters)
		{
			GetterPins.Add(DescribeMathPins(Getter));
		}
		EXPECT_EQ(FString::Join(GetterPins, TEXT(" | ")), Case.GetterPins);
		UBlueprint* Owner = FBlueprintEditorUtils::FindBlueprintForNodeChecked(Placed);
		EXPECT_EQ(NodeTextTest::Compile(Owner), FString());
		Placed->DestroyNode();
	}
	UnloadTestPackage(TEXT("/Game/BP_MathExpressionChild"));
}

TEST_F(MathExpressionNodeTest, ACopiedNodeKeepsTheVariablesIdAndItsGetterAndPastesWhereTheIdNamesAVariable)
{
	AddVariable(TEXT("Speed"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double);
	const FGuid SpeedId = Blueprint->NewVariables[0].VarGuid;
	const FString Stored = WithIds(Blueprint, TEXT("($Speed + 2)"));
	Node->OnRenameNode(TEXT("Speed + 2"));

	// The outer node keeps the expression as stored; its graph holds the getter as the editor writes one.
	const FString Copied = NodeTextTest::ExportText({Node});
	const TArray<FString> Lines = {TEXT("      Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\" ")
									   TEXT("ExportPath=\"/Script/BlueprintGraph.K2Node_VariableGet'/Game/BP_MathExpression.BP_MathExpression:EventGraph.")
										   TEXT("K2Node_MathExpression_0.MathExpression.K2Node_VariableGet_0'\""),
		FString::Printf(TEXT("         VariableReference=(MemberName=\"Speed\",MemberGuid=%s,bSelfContext=True)"), *SpeedId.ToString()),
		FString::Printf(TEXT("   Expression=\"%s\""), *Stored)};
	EXPECT_EQ(NodeTextTest::LinesNotWrittenBack(Lines, Copied), FString());

	// The editor's text of a node whose expression holds the id: where the Blueprint has the variable, its graph is
	// built again with a getter, and the input the text's graph had goes.
	Node->DestroyNode();
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, EngineMathExpressionText(*Stored));
	ASSERT_EQ(Pasted.Num(), 1);
	UK2Node_MathExpression* Math = Cast<UK2Node_MathExpression>(*Pasted.CreateConstIterator());
	ASSERT_NE(Math, nullptr);
	EXPECT_EQ(Math->Expression, Stored);
	EXPECT_EQ(Math->GetNodeTitle(ENodeTitleType::ListView).ToString(), TEXT("Speed + 2"));
	EXPECT_EQ(Graphed(Math), TEXT("Add_DoubleDouble(Get Speed, 2)"));
	EXPECT_EQ(DescribeMathPins(Math), TEXT("out ReturnValue: real/double"));
	EXPECT_EQ(NodeTextTest::Compile(Blueprint), FString());

	// In a Blueprint without the variable the id names nothing: the compile says so.
	UBlueprint* Other = MakeTestBlueprint(TEXT("/Game/BP_MathExpressionOther"), AActor::StaticClass());
	ASSERT_NE(Other, nullptr);
	const TSet<UEdGraphNode*> Elsewhere = NodeTextTest::Paste(NodeTextTest::EmptyEventGraph(Other), Copied);
	ASSERT_EQ(Elsewhere.Num(), 1);
	UK2Node_MathExpression* Orphan = Cast<UK2Node_MathExpression>(*Elsewhere.CreateConstIterator());
	ASSERT_NE(Orphan, nullptr);
	EXPECT_EQ(Orphan->Expression, Stored);
	EXPECT_EQ(Graphed(Orphan), TEXT("<no result>"));
	EXPECT_EQ(NodeTextTest::Compile(Other), TEXT("Failed to generate argument #1 for the '+' function, in the expression: ' ") + Stored + TEXT(" '"));
	UnloadTestPackage(TEXT("/Game/BP_MathExpressionOther"));
}
