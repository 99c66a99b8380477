#include "K2Node_MathExpression.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_CallFunction.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MathExpression, UK2Node_Composite, {
	AddNativeProperty(Class, TEXT("Expression"), &UK2Node_MathExpression::Expression);
	AddNativeProperty(Class, TEXT("bMadeAfterRotChange"), &UK2Node_MathExpression::bMadeAfterRotChange);
})

// The expression's text becomes tokens, the tokens a tree (by precedence climbing, its nesting bounded so that text
// from outside cannot exhaust the stack), the tree's operators and calls functions of the math library, and those a graph.
namespace
{
	enum class EMathTokenKind : uint8
	{
		Number,
		Name,
		Operator,
		LeftParen,
		RightParen,
		Comma,
		End,
	};

	struct FMathToken
	{
		EMathTokenKind Kind = EMathTokenKind::End;
		FString Text;
		/** Where the token starts in the expression (its end for the closing End token). */
		int32 Start = 0;
	};

	/** A term of the expression: a literal, an input, or a call of Function on the terms in Args. */
	struct FMathTerm
	{
		enum class EKind : uint8
		{
			Literal,
			Input,
			Call,
		};
		EKind Kind = EKind::Literal;
		/** The literal's text, the input's name, or the operator or function as typed. */
		FString Text;
		TArray<int32> Args;
		FEdGraphPinType Type;
		const UFunction* Function = nullptr;
	};

	const TCHAR* const MathTwoCharOperators[] = {TEXT("<="), TEXT(">="), TEXT("=="), TEXT("!="), TEXT("&&"), TEXT("||")};
	const TCHAR* const MathOneCharOperators = TEXT("+-*/%<>!");

	bool TokenizeMathExpression(const FString& Text, TArray<FMathToken>& OutTokens, FString& OutError)
	{
		for (int32 Index = 0; Index < Text.Len();)
		{
			const TCHAR Char = Text[Index];
			if (FChar::IsWhitespace(Char))
			{
				++Index;
				continue;
			}
			FMathToken& Token = OutTokens.AddDefaulted_GetRef();
			const int32 Start = Index;
			Token.Start = Start;
			if (FChar::IsDigit(Char) || (Char == TEXT('.') && Index + 1 < Text.Len() && FChar::IsDigit(Text[Index + 1])))
			{
				bool bSeenPoint = false;
				while (Index < Text.Len() && (FChar::IsDigit(Text[Index]) || (Text[Index] == TEXT('.') && !bSeenPoint)))
				{
					bSeenPoint |= Text[Index] == TEXT('.');
					++Index;
				}
				Token.Kind = EMathTokenKind::Number;
			}
			else if (FChar::IsAlpha(Char) || Char == TEXT('_'))
			{
				while (Index < Text.Len() && (FChar::IsAlnum(Text[Index]) || Text[Index] == TEXT('_')))
				{
					++Index;
				}
				Token.Kind = EMathTokenKind::Name;
			}
			else if (Char == TEXT('(') || Char == TEXT(')') || Char == TEXT(','))
			{
				++Index;
				Token.Kind = Char == TEXT('(') ? EMathTokenKind::LeftParen : Char == TEXT(')') ? EMathTokenKind::RightParen : EMathTokenKind::Comma;
			}
			else
			{
				const FString Two = Text.Mid(Index, 2);
				bool bTwo = false;
				for (const TCHAR* Operator : MathTwoCharOperators)
				{
					bTwo |= Two == Operator;
				}
				if (!bTwo && !FCString::Strchr(MathOneCharOperators, Char))
				{
					OutError = FString::Printf(TEXT("Unexpected character '%c' at position %d"), Char, Index + 1);
					return false;
				}
				Index += bTwo ? 2 : 1;
				Token.Kind = EMathTokenKind::Operator;
			}
			Token.Text = Text.Mid(Start, Index - Start);
		}
		OutTokens.AddDefaulted_GetRef().Start = Text.Len();
		return true;
	}

	/** How tightly a binary operator binds; 0 for a token that is not one. */
	int32 GetMathOperatorPrecedence(const FMathToken& Token)
	{
		if (Token.Kind != EMathTokenKind::Operator)
		{
			return 0;
		}
		static const TPair<const TCHAR*, int32> Precedences[] = {{TEXT("||"), 1}, {TEXT("&&"), 2}, {TEXT("=="), 3}, {TEXT("!="), 3}, {TEXT("<"), 4},
			{TEXT(">"), 4}, {TEXT("<="), 4}, {TEXT(">="), 4}, {TEXT("+"), 5}, {TEXT("-"), 5}, {TEXT("*"), 6}, {TEXT("/"), 6}, {TEXT("%"), 6}};
		for (const TPair<const TCHAR*, int32>& Entry : Precedences)
		{
			if (Token.Text == Entry.Key)
			{
				return Entry.Value;
			}
		}
		return 0;
	}

	class FMathExpressionParser
	{
	public:
		FMathExpressionParser(const FString& InText, const TArray<FMathToken>& InTokens) : Text(InText), Tokens(InTokens) {}

		/** The root term's index, or INDEX_NONE with Error set. */
		int32 Parse()
		{
			const int32 Root = ParseBinary(1);
			if (Root != INDEX_NONE && Peek().Kind != EMathTokenKind::End)
			{
				return Fail(FString::Printf(TEXT("Unexpected '%s' after the expression"), *Peek().Text));
			}
			return Root;
		}

		TArray<FMathTerm> Terms;
		FString Error;

	private:
		const FMathToken& Peek() const { return Tokens[Position]; }
		const FMathToken& Next() { return Tokens[Position++]; }

		int32 Fail(const FString& Message)
		{
			if (Error.IsEmpty())
			{
				Error = Message;
			}
			return INDEX_NONE;
		}

		int32 AddCall(const FString& Text, TArray<int32> Args)
		{
			FMathTerm& Term = Terms.AddDefaulted_GetRef();
			Term.Kind = FMathTerm::EKind::Call;
			Term.Text = Text;
			Term.Args = MoveTemp(Args);
			return Terms.Num() - 1;
		}

		int32 ParseBinary(int32 MinPrecedence)
		{
			int32 Left = ParseUnary();
			while (Left != INDEX_NONE && GetMathOperatorPrecedence(Peek()) >= MinPrecedence)
			{
				const int32 Precedence = GetMathOperatorPrecedence(Peek());
				const FString Operator = Next().Text;
				const int32 Right = ParseBinary(Precedence + 1);
				Left = Right == INDEX_NONE ? INDEX_NONE : AddCall(Operator, {Left, Right});
			}
			return Left;
		}

		int32 ParseUnary()
		{
			if (++Depth > UK2Node_MathExpression::MaxExpressionDepth)
			{
				return Fail(FString::Printf(TEXT("The expression nests deeper than %d levels"), UK2Node_MathExpression::MaxExpressionDepth));
			}
			int32 Result = INDEX_NONE;
			if (Peek().Kind == EMathTokenKind::Operator && (Peek().Text == TEXT("-") || Peek().Text == TEXT("!")))
			{
				// The engine's expressions take no prefix operator, a minus before a number included: the tokenizer
				// reads the sign as an operator wherever one may stand, and the graph builder refuses it.
				const int32 Start = Next().Start;
				if (ParseUnary() != INDEX_NONE)
				{
					const FMathToken& Last = Tokens[Position - 1];
					const FString Unary = Text.Mid(Start, Last.Start + Last.Text.Len() - Start);
					Fail(FString::Printf(TEXT("Currently, unary operators (%s) are prohibited in expressions"), *Unary));
				}
			}
			else
			{
				Result = ParsePrimary();
			}
			--Depth;
			return Result;
		}

		int32 ParsePrimary()
		{
			const FMathToken Token = Next();
			switch (Token.Kind)
			{
			case EMathTokenKind::Number:
			{
				FMathTerm& Term = Terms.AddDefaulted_GetRef();
				Term.Text = Token.Text;
				Term.Type.PinCategory = UEdGraphSchema_K2::PC_Real;
				Term.Type.PinSubCategory = UEdGraphSchema_K2::PC_Double;
				return Terms.Num() - 1;
			}
			case EMathTokenKind::Name:
				return Peek().Kind == EMathTokenKind::LeftParen ? ParseCallArguments(Token.Text) : AddNameTerm(Token.Text);
			case EMathTokenKind::LeftParen:
			{
				const int32 Inner = ParseBinary(1);
				if (Inner != INDEX_NONE && Next().Kind != EMathTokenKind::RightParen)
				{
					return Fail(TEXT("Missing ')'"));
				}
				return Inner;
			}
			case EMathTokenKind::End:
				return Fail(TEXT("The expression ends where a value was expected"));
			default:
				return Fail(FString::Printf(TEXT("Unexpected '%s' where a value was expected"), *Token.Text));
			}
		}

		int32 AddNameTerm(const FString& Name)
		{
			FMathTerm& Term = Terms.AddDefaulted_GetRef();
			Term.Text = Name;
			if (Name.Equals(TEXT("true"), ESearchCase::IgnoreCase) || Name.Equals(TEXT("false"), ESearchCase::IgnoreCase))
			{
				Term.Text = Name.ToLower();
				Term.Type.PinCategory = UEdGraphSchema_K2::PC_Boolean;
			}
			else
			{
				Term.Kind = FMathTerm::EKind::Input;
				Term.Type.PinCategory = UEdGraphSchema_K2::PC_Real;
				Term.Type.PinSubCategory = UEdGraphSchema_K2::PC_Double;
			}
			return Terms.Num() - 1;
		}

		int32 ParseCallArguments(const FString& FunctionName)
		{
			Next();
			TArray<int32> Args;
			if (Peek().Kind == EMathTokenKind::RightParen)
			{
				Next();
				return AddCall(FunctionName, {});
			}
			for (;;)
			{
				const int32 Arg = ParseBinary(1);
				if (Arg == INDEX_NONE)
				{
					return INDEX_NONE;
				}
				Args.Add(Arg);
				const FMathToken& After = Next();
				if (After.Kind == EMathTokenKind::RightParen)
				{
					return AddCall(FunctionName, MoveTemp(Args));
				}
				if (After.Kind != EMathTokenKind::Comma)
				{
					return Fail(FString::Printf(TEXT("Expected ',' or ')' in the arguments of %s"), *FunctionName));
				}
			}
		}

		const FString& Text;
		const TArray<FMathToken>& Tokens;
		int32 Position = 0;
		int32 Depth = 0;
	};

	/** The parameters a call passes values to (not its return value), in order. */
	TArray<const FProperty*> GetMathFunctionInputs(const UFunction* Function)
	{
		TArray<const FProperty*> Inputs;
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Parm) && !It->HasAnyPropertyFlags(CPF_ReturnParm | CPF_OutParm))
			{
				Inputs.Add(*It);
			}
		}
		return Inputs;
	}

	/** Whether values of the argument terms' types can be wired into the function's inputs, and the function returns one. */
	bool DoesMathFunctionTake(const UFunction* Function, const TArray<FMathTerm>& Terms, const TArray<int32>& Args)
	{
		const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
		const TArray<const FProperty*> Inputs = GetMathFunctionInputs(Function);
		if (Inputs.Num() != Args.Num() || !Function->GetReturnProperty())
		{
			return false;
		}
		for (int32 Index = 0; Index < Inputs.Num(); ++Index)
		{
			FEdGraphPinType ParamType;
			if (!Schema->ConvertPropertyToPinType(Inputs[Index], ParamType) || !Schema->ArePinTypesCompatible(Terms[Args[Index]].Type, ParamType))
			{
				return false;
			}
		}
		return true;
	}

	/** The compact title an operator's functions carry ("+", "NOT", "AND", ...). */
	FString GetMathOperatorTitle(const FString& Operator)
	{
		if (Operator == TEXT("!"))
		{
			return TEXT("NOT");
		}
		if (Operator == TEXT("&&"))
		{
			return TEXT("AND");
		}
		return Operator == TEXT("||") ? TEXT("OR") : Operator;
	}

	FString DescribeMathArgTypes(const TArray<FMathTerm>& Terms, const TArray<int32>& Args)
	{
		TArray<FString> Names;
		for (const int32 Arg : Args)
		{
			const FEdGraphPinType& Type = Terms[Arg].Type;
			Names.Add(Type.PinSubCategory.IsNone() ? Type.PinCategory.ToString() : Type.PinSubCategory.ToString());
		}
		return FString::Join(Names, TEXT(", "));
	}

	/** Gives each call (children before parents, as they were made) its function of the math library and its result type. */
	bool ResolveMathTerms(TArray<FMathTerm>& Terms, FString& OutError)
	{
		const UClass* Library = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetMathLibrary"));
		if (!Library)
		{
			OutError = TEXT("The math library is not loaded");
			return false;
		}
		const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
		for (FMathTerm& Term : Terms)
		{
			if (Term.Kind != FMathTerm::EKind::Call)
			{
				continue;
			}
			const bool bOperator = !FChar::IsAlpha(Term.Text[0]) && Term.Text[0] != TEXT('_');
			if (bOperator)
			{
				const FString Title = GetMathOperatorTitle(Term.Text);
				for (TFieldIterator<UFunction> It(Library); It && !Term.Function; ++It)
				{
					if (It->GetMetaData(TEXT("CompactNodeTitle")) == Title && It->HasAnyFunctionFlags(FUNC_BlueprintPure) && DoesMathFunctionTake(*It, Terms, Term.Args))
					{
						Term.Function = *It;
					}
				}
			}
			else
			{
				const UFunction* Function = Library->FindFunctionByName(FName(*Term.Text));
				if (!Function || !Function->HasAnyFunctionFlags(FUNC_BlueprintPure))
				{
					OutError = FString::Printf(TEXT("Unknown function '%s'"), *Term.Text);
					return false;
				}
				Term.Function = DoesMathFunctionTake(Function, Terms, Term.Args) ? Function : nullptr;
			}
			if (!Term.Function)
			{
				OutError = FString::Printf(TEXT("No %s '%s' takes (%s)"), bOperator ? TEXT("operator") : TEXT("function"), *Term.Text,
					*DescribeMathArgTypes(Terms, Term.Args));
				return false;
			}
			Schema->ConvertPropertyToPinType(Term.Function->GetReturnProperty(), Term.Type);
		}
		return true;
	}
}

void UK2Node_MathExpression::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	bMadeAfterRotChange = true;
	if (!Expression.IsEmpty())
	{
		RebuildExpression(Expression);
	}
}

void UK2Node_MathExpression::OnRenameNode(const FString& NewName)
{
	RebuildExpression(NewName);
}

void UK2Node_MathExpression::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("Expression")))
	{
		RebuildExpression(Expression);
	}
}

void UK2Node_MathExpression::RebuildExpression(FString InExpression)
{
	Modify();
	Expression = MoveTemp(InExpression);
	FString Error;
	TArray<FMathToken> Tokens;
	int32 Root = INDEX_NONE;
	FMathExpressionParser Parser(Expression, Tokens);
	if (TokenizeMathExpression(Expression, Tokens, Error))
	{
		Root = Parser.Parse();
		Error = Parser.Error;
	}
	UK2Node_Tunnel* Entry = GetBoundTunnel(true);
	UK2Node_Tunnel* Exit = GetBoundTunnel(false);
	if (Root != INDEX_NONE && !ResolveMathTerms(Parser.Terms, Error))
	{
		Root = INDEX_NONE;
	}
	if (Root == INDEX_NONE || !Entry || !Exit)
	{
		// The graph stays as it was; the compile reports why the expression was not taken.
		bHasCompilerMessage = true;
		ErrorType = EMessageSeverity::Error;
		ErrorMsg = Error.IsEmpty() ? FString(TEXT("The expression has no graph to build")) : Error;
		return;
	}
	bHasCompilerMessage = false;
	ErrorType = EMessageSeverity::Info;
	ErrorMsg.Empty();

	BoundGraph->Modify();
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(BoundGraph->Nodes))
	{
		if (Node != Entry && Node != Exit)
		{
			Node->DestroyNode();
		}
	}
	for (UK2Node_Tunnel* Tunnel : {Entry, Exit})
	{
		Tunnel->Modify();
		for (const TSharedPtr<FUserPinInfo>& PinInfo : TArray<TSharedPtr<FUserPinInfo>>(Tunnel->UserDefinedPins))
		{
			Tunnel->RemoveUserDefinedPinByName(PinInfo->PinName);
		}
	}

	// Each term's value comes out of a pin (an input or a call's result) or is a literal set on the pin it feeds.
	TArray<UEdGraphPin*> ValuePins;
	ValuePins.SetNumZeroed(Parser.Terms.Num());
	int32 NumCalls = 0;
	for (int32 Index = 0; Index < Parser.Terms.Num(); ++Index)
	{
		const FMathTerm& Term = Parser.Terms[Index];
		if (Term.Kind == FMathTerm::EKind::Input)
		{
			const FName PinName(*Term.Text);
			ValuePins[Index] = Entry->FindPin(PinName, EGPD_Output) ? Entry->FindPin(PinName, EGPD_Output) : Entry->CreateUserDefinedPin(PinName, Term.Type, EGPD_Output, false);
			continue;
		}
		if (Term.Kind != FMathTerm::EKind::Call)
		{
			continue;
		}
		UK2Node_CallFunction* Call = static_cast<UK2Node_CallFunction*>(BoundGraph->CreateNode(UK2Node_CallFunction::StaticClass(), false, false));
		Call->SetFromFunction(Term.Function);
		Call->NodePosX = ++NumCalls * 200;
		Call->NodePosY = Index * 100;
		Call->CreateNewGuid();
		Call->AllocateDefaultPins();
		const TArray<const FProperty*> Inputs = GetMathFunctionInputs(Term.Function);
		for (int32 ArgIndex = 0; ArgIndex < Term.Args.Num(); ++ArgIndex)
		{
			UEdGraphPin* Param = Call->FindPin(Inputs[ArgIndex]->GetFName(), EGPD_Input);
			if (UEdGraphPin* Source = ValuePins[Term.Args[ArgIndex]])
			{
				Source->MakeLinkTo(Param);
			}
			else
			{
				Param->DefaultValue = Parser.Terms[Term.Args[ArgIndex]].Text;
			}
		}
		ValuePins[Index] = Call->FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Output);
	}
	Exit->NodePosX = (NumCalls + 1) * 200;
	UEdGraphPin* Result = Exit->CreateUserDefinedPin(UEdGraphSchema_K2::PN_ReturnValue, Parser.Terms[Root].Type, EGPD_Input, false);
	if (ValuePins[Root])
	{
		ValuePins[Root]->MakeLinkTo(Result);
	}
	else
	{
		Result->DefaultValue = Parser.Terms[Root].Text;
	}
	ReconstructNode();
}

FText UK2Node_MathExpression::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (Expression.IsEmpty() && TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(TEXT("Add Math Expression..."));
	}
	return FText::FromString(Expression);
}

FText UK2Node_MathExpression::GetTooltipText() const
{
	return FText::FromString(TEXT("Create a new mathematical expression"));
}

FText UK2Node_MathExpression::GetKeywords() const
{
	return FText::FromString(TEXT("Expression"));
}

void UK2Node_MathExpression::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
