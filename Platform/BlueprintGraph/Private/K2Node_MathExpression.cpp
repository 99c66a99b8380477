#include "K2Node_MathExpression.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_CallFunction.h"
#include "K2Node_VariableGet.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Misc/Guid.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#define LOCTEXT_NAMESPACE "K2Node"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MathExpression, UK2Node_Composite, {
	AddNativeProperty(Class, TEXT("Expression"), &UK2Node_MathExpression::Expression, CPF_Edit);
	AddNativeProperty(Class, TEXT("bMadeAfterRotChange"), &UK2Node_MathExpression::bMadeAfterRotChange);
})

// The expression's text becomes tokens and the tokens a tree, each operator's level of precedence a rule of its own. The
// tree writes the expression again (every operation in parentheses, numbers as the token read them), and a walk over it
// spawns a call for each operation, a getter for each name of a variable the Blueprint has (the expression keeps the
// variable's id instead of its name), an input for each other name and a pin value for each literal, logging what it
// cannot make.
namespace
{
	/** The longest identifier or string a token holds, as the engine's names and string constants allow. */
	constexpr int32 MaxMathTokenLength = 1024;
	/** Deepest nesting a parsed expression may have: the parse and the walks over the tree recurse once a level. */
	constexpr int32 MaxMathExpressionDepth = 256;
	/** The editor's grid, which placed nodes snap to. */
	constexpr uint32 MathNodeGridSnapSize = 16;

	struct FMathToken
	{
		enum class EType : uint8
		{
			None,
			Identifier,
			Symbol,
			Const,
			Guid,
		};
		enum class EConstType : uint8
		{
			Int,
			Double,
			Bool,
			String,
		};

		EType Type = EType::None;
		EConstType ConstType = EConstType::Int;
		/** The token's text as read (a number's letters upper-cased after its first character). */
		FString Identifier;
		int32 Int = 0;
		double Double = 0.0;
		bool bBool = false;
		FString String;
		int32 StartPos = 0;

		FString GetConstantValue() const
		{
			switch (ConstType)
			{
			case EConstType::Int:
				return FString::Printf(TEXT("%i"), Int);
			case EConstType::Double:
				return FString::Printf(TEXT("%f"), Double);
			case EConstType::Bool:
				// The names TRUE and FALSE, not the words of a language.
				return bBool ? TEXT("TRUE") : TEXT("FALSE");
			default:
				return String;
			}
		}
	};

	/** A node of the parsed expression: a token, or an operation on the child nodes. */
	struct FMathExpressionNode
	{
		enum class EKind : uint8
		{
			Token,
			Binary,
			Unary,
			Conditional,
			List,
			Function,
		};

		EKind Kind = EKind::Token;
		FMathToken Token;
		/** The operator, or the function's name as typed. */
		FString Operator;
		/** Binary: left, right. Unary: operand. Conditional: condition, then, else. List: items. Function: its list. */
		TArray<TSharedRef<FMathExpressionNode>> Children;
		/** How many levels the node's subtree spans. */
		int32 Depth = 1;

		/** The expression as stored: a variable by its id. */
		FString ToString() const { return Write(nullptr); }
		/** The expression as the title shows it: a variable's id as the variable's name in Blueprint ("None" once it is gone). */
		FString ToDisplayString(UBlueprint* Blueprint) const { return Write(Blueprint); }

	private:
		FString Write(UBlueprint* DisplayBlueprint) const
		{
			switch (Kind)
			{
			case EKind::Token:
				return TokenToString(DisplayBlueprint);
			case EKind::Binary:
				return FString::Printf(TEXT("(%s %s %s)"), *Children[0]->Write(DisplayBlueprint), *Operator, *Children[1]->Write(DisplayBlueprint));
			case EKind::Unary:
				return FString::Printf(TEXT("(%s%s)"), *Operator, *Children[0]->Write(DisplayBlueprint));
			case EKind::Conditional:
				return FString::Printf(
					TEXT("(%s ? %s : %s)"), *Children[0]->Write(DisplayBlueprint), *Children[1]->Write(DisplayBlueprint), *Children[2]->Write(DisplayBlueprint));
			case EKind::List:
			{
				TArray<FString> Items;
				for (const TSharedRef<FMathExpressionNode>& Child : Children)
				{
					Items.Add(Child->Write(DisplayBlueprint));
				}
				return TEXT("(") + FString::Join(Items, TEXT(", ")) + TEXT(")");
			}
			default:
				return FString::Printf(TEXT("(%s%s)"), *Operator, *Children[0]->Write(DisplayBlueprint));
			}
		}

		FString TokenToString(UBlueprint* DisplayBlueprint) const
		{
			FGuid VariableGuid;
			if (DisplayBlueprint && Token.Type == FMathToken::EType::Guid && FGuid::Parse(Token.Identifier, VariableGuid))
			{
				const FName VariableName = FBlueprintEditorUtils::FindMemberVariableNameByGuid(DisplayBlueprint, VariableGuid);
				return (VariableName.IsNone() ? FBlueprintEditorUtils::FindLocalVariableNameByGuid(DisplayBlueprint, VariableGuid) : VariableName).ToString();
			}
			if (Token.Type == FMathToken::EType::Identifier || Token.Type == FMathToken::EType::Guid)
			{
				return Token.Identifier;
			}
			if (Token.Type == FMathToken::EType::Const)
			{
				return Token.GetConstantValue();
			}
			return TEXT("(UnexpectedTokenType)") + Token.Identifier;
		}
	};

	using FMathNodeRef = TSharedRef<FMathExpressionNode>;

	FMathNodeRef MakeMathNode(FMathExpressionNode::EKind Kind, const FString& Operator, TArray<FMathNodeRef> Children)
	{
		FMathNodeRef Node = MakeShared<FMathExpressionNode>();
		Node->Kind = Kind;
		Node->Operator = Operator;
		for (const FMathNodeRef& Child : Children)
		{
			Node->Depth = FMath::Max(Node->Depth, Child->Depth + 1);
		}
		Node->Children = MoveTemp(Children);
		return Node;
	}

	bool IsMathSymbolChar(TCHAR C)
	{
		// Characters an identifier may not hold: the operators, and punctuation kept for operators to come.
		return FCString::Strchr(TEXT("{}\"|&~^!<>=+-*/%:(),`[]\\;'@#$.?"), C) != nullptr && C != 0;
	}

	bool IsMathEndOfLine(TCHAR C)
	{
		return C == TEXT('\n') || C == TEXT('\r') || C == 0;
	}

	/** Reads an expression's tokens and builds its tree, operators binding by the precedence of C's. */
	class FMathExpressionParser
	{
	public:
		FMathNodeRef ParseExpression(const FString& InExpression)
		{
			Input = InExpression;
			InputPos = 0;
			PrevPos = 0;
			Error = FText::GetEmpty();
			bHasError = false;
			bTooDeep = false;
			Nesting = 0;

			FMathNodeRef FullExpression = Expression();
			// Text the expression did not take ("2.x", "5var") is left over.
			if (InputPos < Input.Len() && IsValid())
			{
				SetError(FText::Format(LOCTEXT("UnhandledPostfixError", "Unhandled trailing '{0}' at the end of the expression"),
					FText::FromString(Input.Mid(InputPos))));
			}
			return FullExpression;
		}

		bool IsValid() const { return !bHasError; }
		const FText& GetError() const { return Error; }

	private:
		void SetError(const FText& Description)
		{
			// The last error reported is the one kept, unless the nesting ran too deep to parse further.
			if (!bTooDeep)
			{
				Error = Description;
			}
			bHasError = true;
		}

		TCHAR PeekChar() const { return InputPos < Input.Len() ? Input[InputPos] : 0; }

		void UngetChar() { InputPos = PrevPos; }

		/** The next character, comments skipped unless bLiteral; 0 at the end, or once an error stopped the parse. */
		TCHAR GetChar(bool bLiteral = false)
		{
			if (!IsValid())
			{
				return 0;
			}
			PrevPos = InputPos;
			int32 CommentCount = 0;
			for (;;)
			{
				const TCHAR C = InputPos < Input.Len() ? Input[InputPos] : 0;
				++InputPos;
				if (!bLiteral && C != TEXT('\n'))
				{
					if (C == TEXT('/') && PeekChar() == TEXT('*'))
					{
						++CommentCount;
						++InputPos;
						continue;
					}
					if (C == TEXT('*') && PeekChar() == TEXT('/'))
					{
						if (--CommentCount < 0)
						{
							SetError(LOCTEXT("UnexpectedCommentClose", "Unexpected '*/' outside of comment"));
						}
						++InputPos;
						continue;
					}
				}
				if (CommentCount <= 0)
				{
					return C;
				}
				if (C == 0)
				{
					SetError(LOCTEXT("NoCommentClose", "No end to a comment by the end of the expression"));
					return C;
				}
			}
		}

		/** The first character that is not white space or in a line comment. */
		TCHAR GetLeadingChar()
		{
			for (;;)
			{
				TCHAR C = 0;
				do
				{
					C = GetChar();
				} while (C != 0 && FChar::IsWhitespace(C));
				if (C != TEXT('/') || PeekChar() != TEXT('/'))
				{
					return C;
				}
				do
				{
					C = GetChar(true);
				} while (!IsMathEndOfLine(C));
				if (C == 0)
				{
					return C;
				}
			}
		}

		/** Whether Text grew past a token's longest length (then the parse stops with the error). */
		bool CheckTokenLength(const FString& Text, const FText& Format)
		{
			if (Text.Len() < MaxMathTokenLength)
			{
				return false;
			}
			SetError(FText::Format(Format, FText::FromString(Text.Left(MaxMathTokenLength - 1)), FText::AsNumber(MaxMathTokenLength)));
			return true;
		}

		bool GetToken(FMathToken& Token, bool bNoConsts = false)
		{
			if (!IsValid())
			{
				return false;
			}
			TCHAR C = GetLeadingChar();
			if (C == 0)
			{
				UngetChar();
				return false;
			}
			Token.StartPos = PrevPos;
			if (C == TEXT('{'))
			{
				return GetGuid(Token, C);
			}
			if (!bNoConsts && FChar::IsDigit(C))
			{
				return GetNumber(Token, C);
			}
			if (C == TEXT('"'))
			{
				return GetString(Token);
			}
			if (IsMathSymbolChar(C) || FChar::IsDigit(C) || FChar::IsWhitespace(C) || IsMathEndOfLine(C))
			{
				GetSymbol(Token, C);
				return true;
			}
			return GetIdentifier(Token, C, bNoConsts);
		}

		bool GetGuid(FMathToken& Token, TCHAR C)
		{
			const FText TooLong = LOCTEXT("IdTooLong", "Identifer ({0}...) exceeds maximum length of {1}");
			Token.Identifier.AppendChar(C);
			do
			{
				if (CheckTokenLength(Token.Identifier, TooLong))
				{
					break;
				}
				C = GetChar();
				if (C == 0)
				{
					SetError(LOCTEXT("MissingBracket", "Missing closing bracket: }"));
					break;
				}
				Token.Identifier.AppendChar(C);
			} while (C != TEXT('}'));
			Token.Type = FMathToken::EType::Guid;
			Token.ConstType = FMathToken::EConstType::String;
			Token.String = Token.Identifier;
			return IsValid();
		}

		bool GetNumber(FMathToken& Token, TCHAR C)
		{
			bool bIsDouble = false;
			bool bIsHex = false;
			do
			{
				bIsDouble |= C == TEXT('.');
				bIsHex |= C == TEXT('X') || C == TEXT('x');
				Token.Identifier.AppendChar(C);
				if (CheckTokenLength(Token.Identifier, LOCTEXT("IdTooLong", "Identifer ({0}...) exceeds maximum length of {1}")))
				{
					break;
				}
				C = FChar::ToUpper(GetChar());
			} while (FChar::IsDigit(C) || (!bIsDouble && C == TEXT('.')) || (!bIsHex && C == TEXT('X')) || (bIsHex && C >= TEXT('A') && C <= TEXT('F')));
			// A fraction's "f" suffix belongs to the number.
			if (!bIsDouble || C != TEXT('F'))
			{
				UngetChar();
			}
			Token.Type = FMathToken::EType::Const;
			if (bIsDouble)
			{
				Token.ConstType = FMathToken::EConstType::Double;
				Token.Double = FCString::Atod(*Token.Identifier);
			}
			else
			{
				Token.ConstType = FMathToken::EConstType::Int;
				Token.Int = bIsHex ? FCString::Strtoi(*Token.Identifier, nullptr, 0) : FCString::Atoi(*Token.Identifier);
			}
			return IsValid();
		}

		bool GetString(FMathToken& Token)
		{
			FString Text;
			TCHAR C = GetChar(true);
			while (C != TEXT('"') && !IsMathEndOfLine(C))
			{
				if (C == TEXT('\\'))
				{
					C = GetChar(true);
					if (IsMathEndOfLine(C))
					{
						break;
					}
					C = C == TEXT('n') ? TEXT('\n') : C;
				}
				Text.AppendChar(C);
				if (CheckTokenLength(Text, LOCTEXT("StringConstTooLong", "String constant ({0}...) exceeds maximum of {1} characters")))
				{
					Text = Text.Left(MaxMathTokenLength - 1);
					C = TEXT('"');
					break;
				}
				C = GetChar(true);
			}
			if (C != TEXT('"'))
			{
				SetError(FText::Format(LOCTEXT("NoClosingQuote", "Unterminated quoted string ({0})"), FText::FromString(Text)));
				UngetChar();
			}
			Token.Type = FMathToken::EType::Const;
			Token.ConstType = FMathToken::EConstType::String;
			Token.String = Text;
			return IsValid();
		}

		void GetSymbol(FMathToken& Token, TCHAR C)
		{
			static const TCHAR* const Pairs[] = {TEXT("<<"), TEXT(">>"), TEXT("!="), TEXT("<="), TEXT(">="), TEXT("++"), TEXT("--"), TEXT("+="), TEXT("-="),
				TEXT("*="), TEXT("/="), TEXT("&&"), TEXT("||"), TEXT("^^"), TEXT("=="), TEXT("**"), TEXT("~="), TEXT("::")};
			Token.Identifier.AppendChar(C);
			const TCHAR D = GetChar();
			bool bPair = false;
			for (const TCHAR* Pair : Pairs)
			{
				bPair |= Pair[0] == C && Pair[1] == D;
			}
			if (bPair)
			{
				Token.Identifier.AppendChar(D);
				if (C == TEXT('>') && D == TEXT('>'))
				{
					if (GetChar() == TEXT('>'))
					{
						Token.Identifier.AppendChar(TEXT('>'));
					}
					else
					{
						UngetChar();
					}
				}
			}
			else
			{
				UngetChar();
			}
			Token.Type = FMathToken::EType::Symbol;
		}

		bool GetIdentifier(FMathToken& Token, TCHAR C, bool bNoConsts)
		{
			do
			{
				Token.Identifier.AppendChar(C);
				if (CheckTokenLength(Token.Identifier, LOCTEXT("IdTooLong", "Identifer ({0}...) exceeds maximum length of {1}")))
				{
					break;
				}
				C = GetChar();
			} while (!IsMathSymbolChar(C) && !FChar::IsWhitespace(C) && !IsMathEndOfLine(C));
			UngetChar();
			Token.Type = FMathToken::EType::Identifier;
			if (!bNoConsts && (Token.Identifier.Equals(TEXT("true"), ESearchCase::IgnoreCase) || Token.Identifier.Equals(TEXT("false"), ESearchCase::IgnoreCase)))
			{
				Token.Type = FMathToken::EType::Const;
				Token.ConstType = FMathToken::EConstType::Bool;
				Token.bBool = Token.Identifier.Equals(TEXT("true"), ESearchCase::IgnoreCase);
				return true;
			}
			return IsValid();
		}

		void UngetToken(const FMathToken& Token) { InputPos = Token.StartPos; }

		bool MatchSymbol(const TCHAR* Match)
		{
			FMathToken Token;
			if (!GetToken(Token, true))
			{
				return false;
			}
			if (Token.Type == FMathToken::EType::Symbol && Token.Identifier.Equals(Match, ESearchCase::IgnoreCase))
			{
				return true;
			}
			UngetToken(Token);
			return false;
		}

		bool PeekSymbol(const TCHAR* Match)
		{
			FMathToken Token;
			if (!GetToken(Token, true))
			{
				return false;
			}
			UngetToken(Token);
			return Token.Type == FMathToken::EType::Symbol && Token.Identifier.Equals(Match, ESearchCase::IgnoreCase);
		}

		void RequireSymbol(const TCHAR* Match, const FString& ErrorContext)
		{
			if (!MatchSymbol(Match))
			{
				SetError(FText::Format(LOCTEXT("MissingRequirement", "Missing '{0}' in {1}"), FText::FromString(Match), FText::FromString(ErrorContext)));
			}
		}

		/** Stops the parse once the nesting is deeper than the walks over the tree may recurse. */
		bool IsTooDeep(int32 Depth)
		{
			if (Depth > MaxMathExpressionDepth && !bTooDeep)
			{
				SetError(FText::Format(LOCTEXT("MathExprTooDeep", "The expression nests deeper than {0} levels"), FText::AsNumber(MaxMathExpressionDepth)));
				bTooDeep = true;
			}
			return bTooDeep;
		}

		FMathNodeRef Expression() { return ConditionalExpression(); }

		/** Parses a nested rule (a group, arguments, an operand, a branch), one level deeper; past the deepest allowed the parse stops. */
		template <typename RuleType>
		FMathNodeRef ParseNested(RuleType&& Rule)
		{
			if (IsTooDeep(Nesting + 1))
			{
				return MakeShared<FMathExpressionNode>();
			}
			++Nesting;
			FMathNodeRef Result = Rule();
			--Nesting;
			return Result;
		}

		FMathNodeRef ConditionalExpression()
		{
			FMathNodeRef Condition = BinaryExpression(0);
			if (IsValid() && MatchSymbol(TEXT("?")))
			{
				FMathNodeRef ThenBranch = ParseNested([this] { return Expression(); });
				RequireSymbol(TEXT(":"), TEXT("?: operator"));
				FMathNodeRef ElseBranch = ParseNested([this] { return ConditionalExpression(); });
				return MakeMathNode(FMathExpressionNode::EKind::Conditional, FString(), {Condition, ThenBranch, ElseBranch});
			}
			return Condition;
		}

		/** The binary operators from the loosest level of precedence to the tightest; each level groups from the left. */
		FMathNodeRef BinaryExpression(int32 Level)
		{
			static const TArray<TArray<const TCHAR*>> Levels = {{TEXT("||")}, {TEXT("&&")}, {TEXT("|")}, {TEXT("^")}, {TEXT("&")}, {TEXT("=="), TEXT("!=")},
				{TEXT("<"), TEXT(">"), TEXT("<="), TEXT(">=")}, {TEXT("<<"), TEXT(">>")}, {TEXT("+"), TEXT("-")}, {TEXT("*"), TEXT("/"), TEXT("%")}};
			if (Level == Levels.Num())
			{
				return UnaryExpression();
			}
			FMathNodeRef LHS = BinaryExpression(Level + 1);
			for (int32 Index = 0; Index < Levels[Level].Num() && !IsTooDeep(LHS->Depth);)
			{
				const TCHAR* Operator = Levels[Level][Index];
				if (IsValid() && MatchSymbol(Operator))
				{
					FMathNodeRef RHS = BinaryExpression(Level + 1);
					LHS = MakeMathNode(FMathExpressionNode::EKind::Binary, Operator, {LHS, RHS});
					Index = 0;
				}
				else
				{
					++Index;
				}
			}
			return LHS;
		}

		FMathNodeRef UnaryExpression()
		{
			const TCHAR* Operator = nullptr;
			for (const TCHAR* Prefix : {TEXT("&"), TEXT("+"), TEXT("-"), TEXT("~"), TEXT("!")})
			{
				if (!Operator && MatchSymbol(Prefix))
				{
					Operator = Prefix;
				}
			}
			if (!Operator)
			{
				return PrimaryExpression();
			}
			return MakeMathNode(FMathExpressionNode::EKind::Unary, Operator, {ParseNested([this] { return UnaryExpression(); })});
		}

		FMathNodeRef PrimaryExpression()
		{
			if (MatchSymbol(TEXT("(")))
			{
				FMathNodeRef Result = ParseNested([this] { return Expression(); });
				RequireSymbol(TEXT(")"), TEXT("group closing"));
				return Result;
			}
			// An identifier, a constant or a string, or a function's name.
			FMathNodeRef Leaf = MakeShared<FMathExpressionNode>();
			GetToken(Leaf->Token);
			if (!MatchSymbol(TEXT("(")))
			{
				return Leaf;
			}
			FMathNodeRef Arguments =
				PeekSymbol(TEXT(")")) ? MakeMathNode(FMathExpressionNode::EKind::List, FString(), {}) : ParseNested([this] { return ListExpression(); });
			FMathNodeRef Function = MakeMathNode(FMathExpressionNode::EKind::Function, Leaf->Token.Identifier, {Arguments});
			RequireSymbol(TEXT(")"), FText::Format(LOCTEXT("MissingFuncClose", "'{0}' closing"), FText::FromString(Leaf->Token.Identifier)).ToString());
			return Function;
		}

		FMathNodeRef ListExpression()
		{
			TArray<FMathNodeRef> Items;
			do
			{
				Items.Add(Expression());
			} while (MatchSymbol(TEXT(",")));
			return MakeMathNode(FMathExpressionNode::EKind::List, FString(), MoveTemp(Items));
		}

		FString Input;
		int32 InputPos = 0;
		/** Where the last character read started, for putting it back. */
		int32 PrevPos = 0;
		FText Error;
		bool bHasError = false;
		bool bTooDeep = false;
		int32 Nesting = 0;
	};

	enum class EMathVisitPhase : uint8
	{
		Pre,
		Post,
		Leaf,
	};

	/** Visits a node before and after its children, or once if it is a token; a conditional's condition is not visited. */
	template <typename VisitorType>
	void VisitMathExpression(FMathExpressionNode& Node, VisitorType& Visitor)
	{
		if (Node.Kind == FMathExpressionNode::EKind::Token)
		{
			Visitor.Visit(Node, EMathVisitPhase::Leaf);
			return;
		}
		Visitor.Visit(Node, EMathVisitPhase::Pre);
		const int32 FirstChild = Node.Kind == FMathExpressionNode::EKind::Conditional ? 1 : 0;
		for (int32 Index = FirstChild; Index < Node.Children.Num(); ++Index)
		{
			VisitMathExpression(*Node.Children[Index], Visitor);
		}
		Visitor.Visit(Node, EMathVisitPhase::Post);
	}

	/** Charts how deep each node of the tree lies and how many nodes lie above it at that depth, to lay the graph out. */
	struct FMathLayoutVisitor
	{
		TMap<const FMathExpressionNode*, int32> DepthChart;
		TMap<const FMathExpressionNode*, int32> HeightChart;
		TMap<int32, int32> DepthHeightLookup;
		int32 CurrentDepth = 0;
		int32 MaximumDepth = 0;

		void Visit(FMathExpressionNode& Node, EMathVisitPhase Phase)
		{
			if (Phase == EMathVisitPhase::Pre)
			{
				MaximumDepth = FMath::Max(++CurrentDepth, MaximumDepth);
				return;
			}
			CurrentDepth -= Phase == EMathVisitPhase::Post ? 1 : 0;
			int32& CurrentHeight = DepthHeightLookup.FindOrAdd(CurrentDepth);
			DepthChart.Add(&Node, CurrentDepth);
			HeightChart.Add(&Node, CurrentHeight++);
		}
	};

	/** Maps an operator or a function's name to the library functions that may stand for it. */
	class FMathOperatorTable
	{
	public:
		FMathOperatorTable()
		{
			for (TObjectIterator<UClass> ClassIt; ClassIt; ++ClassIt)
			{
				const UClass* Library = *ClassIt;
				if (!Library->IsChildOf(UBlueprintFunctionLibrary::StaticClass()) || Library->HasAnyClassFlags(CLASS_Abstract))
				{
					continue;
				}
				for (TFieldIterator<UFunction> FuncIt(Library, EFieldIteratorFlags::ExcludeSuper); FuncIt; ++FuncIt)
				{
					UFunction* Function = *FuncIt;
					if (Function->HasAnyFunctionFlags(FUNC_BlueprintPure) && Function->GetReturnProperty())
					{
						AddFunction(Function);
					}
				}
			}
		}

		bool Contains(const FString& Operator) const { return LookupTable.Contains(Operator); }

		/** The first function taking the types, else the first taking them once bytes become integers, then integers doubles. */
		UFunction* FindMatchingFunction(const FString& Operator, TArray<FEdGraphPinType> ParamTypes) const
		{
			UFunction* Match = FindFunctionInternal(Operator, ParamTypes);
			for (bool (*Promote)(FEdGraphPinType&) : {&PromoteByteToInt, &PromoteIntToDouble})
			{
				bool bMadeChanges = false;
				for (FEdGraphPinType& Type : ParamTypes)
				{
					bMadeChanges |= !Match && Promote(Type);
				}
				Match = bMadeChanges ? FindFunctionInternal(Operator, ParamTypes) : Match;
			}
			return Match;
		}

	private:
		/** Names a user would not type are looked up by these instead (the ones of an operator, and shorter ones). */
		static const TArray<const TCHAR*>* FindAliases(const FString& FunctionName)
		{
			struct FFunctionAliases
			{
				const TCHAR* FunctionName;
				TArray<const TCHAR*> Aliases;
			};
			static const FFunctionAliases Table[] = {
				{TEXT("BooleanAND"), {TEXT("&&")}},
				{TEXT("BooleanOR"), {TEXT("||")}},
				{TEXT("BooleanXOR"), {TEXT("^")}},
				{TEXT("Not_PreBool"), {TEXT("!")}},
				{TEXT("Square"), {TEXT("SQUARE")}},
				{TEXT("FClamp"), {TEXT("CLAMP")}},
				{TEXT("MultiplyMultiply_FloatFloat"), {TEXT("POWER"), TEXT("POW")}},
				{TEXT("FCEIL"), {TEXT("FCEIL"), TEXT("CEIL")}},
				{TEXT("ASin"), {TEXT("ASIN"), TEXT("ARCSIN")}},
				{TEXT("ACos"), {TEXT("ACOS"), TEXT("ARCCOS")}},
				{TEXT("ATan"), {TEXT("ATAN"), TEXT("ARCTAN")}},
				{TEXT("DegAtan"), {TEXT("DEGATAN"), TEXT("DEGARCTAN")}},
				{TEXT("DegAtan2"), {TEXT("DEGATAN2"), TEXT("DEGARCTAN2")}},
				{TEXT("DegreesToRadians"), {TEXT("DEGTORAD"), TEXT("D2R")}},
				{TEXT("RadiansToDegrees"), {TEXT("RADTODEG"), TEXT("R2D")}},
				{TEXT("ATan2"), {TEXT("ATAN2"), TEXT("ARCTAN2")}},
				{TEXT("MakeVector"), {TEXT("VECTOR"), TEXT("VEC"), TEXT("VECT")}},
				{TEXT("MakeVector2D"), {TEXT("VECTOR2D"), TEXT("VEC2D"), TEXT("VECT2D")}},
				{TEXT("MakeRotator"), {TEXT("ROTATOR"), TEXT("ROT")}},
				{TEXT("MakeTransform"), {TEXT("TRANSFORM"), TEXT("XFORM")}},
				{TEXT("MakeColor"), {TEXT("COLOR"), TEXT("LINEARCOLOR"), TEXT("COLOUR")}},
				{TEXT("RandomFloat"), {TEXT("RandomFloat"), TEXT("RAND"), TEXT("RANDOM")}},
				{TEXT("Dot_VectorVector"), {TEXT("Dot")}},
				{TEXT("Cross_VectorVector"), {TEXT("Cross")}},
			};
			for (const FFunctionAliases& Entry : Table)
			{
				if (FunctionName == Entry.FunctionName)
				{
					return &Entry.Aliases;
				}
			}
			return nullptr;
		}

		void AddFunction(UFunction* Function)
		{
			if (const TArray<const TCHAR*>* FunctionAliases = FindAliases(Function->GetName()))
			{
				for (const TCHAR* Alias : *FunctionAliases)
				{
					LookupTable.FindOrAdd(Alias).Add(Function);
				}
				return;
			}
			FString Name = Function->GetName();
			if (Function->HasMetaData(TEXT("CompactNodeTitle")))
			{
				Name = Function->GetMetaData(TEXT("CompactNodeTitle"));
			}
			else if (Function->HasMetaData(FBlueprintMetadata::MD_DisplayName))
			{
				Name = Function->GetMetaData(FBlueprintMetadata::MD_DisplayName);
			}
			// The parser reads no spaces inside a name.
			FString Compact;
			for (const TCHAR C : Name)
			{
				if (!FChar::IsWhitespace(C))
				{
					Compact.AppendChar(C);
				}
			}
			LookupTable.FindOrAdd(Compact).Add(Function);
		}

		/** The first function whose leading parameters take the types (one with more parameters may match). */
		UFunction* FindFunctionInternal(const FString& Operator, const TArray<FEdGraphPinType>& InputTypes) const
		{
			const TArray<UFunction*>* Functions = LookupTable.Find(Operator);
			const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
			for (UFunction* Function : Functions ? *Functions : TArray<UFunction*>())
			{
				int32 ArgumentIndex = 0;
				for (TFieldIterator<FProperty> PropIt(Function); PropIt && PropIt->HasAnyPropertyFlags(CPF_Parm); ++PropIt)
				{
					if (PropIt->HasAnyPropertyFlags(CPF_ReturnParm))
					{
						continue;
					}
					FEdGraphPinType ParamType;
					if (ArgumentIndex >= InputTypes.Num() || !Schema->ConvertPropertyToPinType(*PropIt, ParamType)
						|| !Schema->ArePinTypesCompatible(InputTypes[ArgumentIndex], ParamType))
					{
						break;
					}
					++ArgumentIndex;
				}
				if (ArgumentIndex == InputTypes.Num())
				{
					return Function;
				}
			}
			return nullptr;
		}

		static bool PromoteByteToInt(FEdGraphPinType& Type)
		{
			if (Type.PinCategory != UEdGraphSchema_K2::PC_Byte)
			{
				return false;
			}
			Type.PinCategory = UEdGraphSchema_K2::PC_Int;
			Type.PinSubCategoryObject = nullptr;
			return true;
		}

		static bool PromoteIntToDouble(FEdGraphPinType& Type)
		{
			if (Type.PinCategory != UEdGraphSchema_K2::PC_Int)
			{
				return false;
			}
			Type.PinCategory = UEdGraphSchema_K2::PC_Real;
			Type.PinSubCategory = UEdGraphSchema_K2::PC_Double;
			Type.PinSubCategoryObject = nullptr;
			return true;
		}

		TMap<FString, TArray<UFunction*>> LookupTable;
	};

	/**
	 * What a node of the tree gives its parent: the output of an input pin, of a variable's getter or of a call, or a
	 * literal for the pin it feeds.
	 */
	struct FMathFragment
	{
		FEdGraphPinType Type;
		UEdGraphPin* OutputPin = nullptr;
		UK2Node_VariableGet* VariableGet = nullptr;
		UK2Node_CallFunction* Call = nullptr;
		FString Literal;
	};

	/**
	 * Spawns the calls, variable getters, inputs and pin values of a parsed expression in the node's graph, logging
	 * what it cannot make. A name that is a variable of the Blueprint becomes that variable's id in the tree.
	 */
	class FMathGraphGenerator
	{
	public:
		FMathGraphGenerator(UK2Node_MathExpression* InNode, UK2Node_Tunnel* InEntry, UK2Node_Tunnel* InExit, FCompilerResultsLog& InMessageLog)
			: CompilingNode(InNode)
			, TargetBlueprint(FBlueprintEditorUtils::FindBlueprintForNodeChecked(InNode))
			, EntryNode(InEntry)
			, ExitNode(InExit)
			, MessageLog(InMessageLog)
		{
		}

		bool GenerateCode(FMathExpressionNode& Root)
		{
			const int32 StartingErrorCount = MessageLog.NumErrors;
			VisitMathExpression(Root, LayoutMapper);
			MinColumn = LayoutMapper.MaximumDepth;
			MaxColumn = -LayoutMapper.MaximumDepth;
			VisitMathExpression(Root, *this);

			if (const FMathFragment* RootFragment = CompiledFragments.Find(&Root))
			{
				UEdGraphPin* ReturnPin = ExitNode->CreateUserDefinedPin(UEdGraphSchema_K2::PN_ReturnValue, RootFragment->Type, EGPD_Input);
				if (!ConnectToInput(*RootFragment, ReturnPin))
				{
					MessageLog.Error(*LOCTEXT("ResultConnectError", "Failed to connect the generated nodes with expression's result pin: '@@'").ToString(), ReturnPin);
				}
			}
			else if (MessageLog.NumErrors == 0)
			{
				MessageLog.Error(*LOCTEXT("NoGraphGenerated", "No root node generated from the expression: '@@'").ToString(), CompilingNode);
			}

			const FVector2D EntryPos = GetNodePosition(MinColumn - 1, 0);
			EntryNode->NodePosX = static_cast<int32>(EntryPos.X);
			EntryNode->NodePosY = static_cast<int32>(EntryPos.Y);
			const FVector2D ExitPos = GetNodePosition(MaxColumn + 1, 0);
			ExitNode->NodePosX = static_cast<int32>(ExitPos.X);
			ExitNode->NodePosY = static_cast<int32>(ExitPos.Y);
			return MessageLog.NumErrors == StartingErrorCount;
		}

		bool IsPinInUse(FName PinName) const { return InputPinNames.Contains(PinName); }

		void Visit(FMathExpressionNode& Node, EMathVisitPhase Phase)
		{
			switch (Node.Kind)
			{
			case FMathExpressionNode::EKind::Token:
				VisitToken(Node);
				break;
			case FMathExpressionNode::EKind::Binary:
			case FMathExpressionNode::EKind::Function:
				// The call is made once its arguments are.
				if (Phase == EMathVisitPhase::Post)
				{
					VisitCall(Node);
				}
				break;
			case FMathExpressionNode::EKind::Unary:
				if (Phase == EMathVisitPhase::Pre)
				{
					LogNodeError(FText::Format(LOCTEXT("UnaryExpressionError", "Currently, unary operators {0} are prohibited in expressions: '@@'"),
						FText::FromString(Node.ToString())));
				}
				break;
			case FMathExpressionNode::EKind::Conditional:
				if (Phase == EMathVisitPhase::Pre)
				{
					LogNodeError(FText::Format(LOCTEXT("ConditionalExpressionError", "Currently, conditional operators {0} are prohibited in expressions: '@@'"),
						FText::FromString(Node.ToString())));
				}
				break;
			default:
				// A list is made by the call it is the arguments of.
				break;
			}
		}

	private:
		void LogNodeError(const FText& Message) { MessageLog.Error(*Message.ToString(), CompilingNode); }

		void VisitToken(FMathExpressionNode& Node)
		{
			FMathToken& Token = Node.Token;
			if (Token.Type == FMathToken::EType::Identifier || Token.Type == FMathToken::EType::Guid)
			{
				VisitVariableToken(Node);
			}
			else if (Token.Type == FMathToken::EType::Const)
			{
				FMathFragment Literal;
				Literal.Literal = Token.GetConstantValue();
				switch (Token.ConstType)
				{
				case FMathToken::EConstType::Bool:
					Literal.Type.PinCategory = UEdGraphSchema_K2::PC_Boolean;
					break;
				case FMathToken::EConstType::Double:
					Literal.Type.PinCategory = UEdGraphSchema_K2::PC_Real;
					Literal.Type.PinSubCategory = UEdGraphSchema_K2::PC_Double;
					break;
				case FMathToken::EConstType::Int:
					Literal.Type.PinCategory = UEdGraphSchema_K2::PC_Int;
					break;
				default:
					Literal.Type.PinCategory = UEdGraphSchema_K2::PC_String;
					break;
				}
				CompiledFragments.Add(&Node, Literal);
			}
			else
			{
				LogNodeError(FText::Format(LOCTEXT("UhandledTokenType", "Unhandled token '{0}' in expression: '@@'"), FText::FromString(Token.Identifier)));
			}
		}

		/**
		 * A name or id of a member variable of the Blueprint (its own or a parent Blueprint's), else of a local variable
		 * of the function the node is in, reads that variable; any other name is an input. A name found becomes the
		 * variable's id in the tree, so a renamed variable is still found. An id that names no variable any more gives
		 * its parent no argument.
		 */
		void VisitVariableToken(FMathExpressionNode& Node)
		{
			FMathToken& Token = Node.Token;
			const FString VariableIdentifier = Token.Identifier;
			FMemberReference VariableReference;
			FGuid VariableGuid;
			if (Token.Type == FMathToken::EType::Guid && FGuid::Parse(VariableIdentifier, VariableGuid))
			{
				const FName VariableName = FBlueprintEditorUtils::FindMemberVariableNameByGuid(TargetBlueprint, VariableGuid);
				if (VariableName.IsNone())
				{
					const FName LocalName = FBlueprintEditorUtils::FindLocalVariableNameByGuid(TargetBlueprint, VariableGuid);
					VariableReference.SetLocalMember(LocalName, CompilingNode->GetGraph()->GetName(), VariableGuid);
				}
				else
				{
					VariableReference.SetSelfMember(VariableName);
				}
			}
			else
			{
				const FName VariableName(*VariableIdentifier);
				VariableGuid = FBlueprintEditorUtils::FindMemberVariableGuidByName(TargetBlueprint, VariableName);
				if (VariableGuid.IsValid())
				{
					VariableReference.SetSelfMember(VariableName);
				}
				else
				{
					VariableGuid = FBlueprintEditorUtils::FindLocalVariableGuidByName(TargetBlueprint, CompilingNode->GetGraph(), VariableName);
					if (VariableGuid.IsValid())
					{
						VariableReference.SetLocalMember(VariableName, CompilingNode->GetGraph()->GetName(), VariableGuid);
					}
				}
				if (VariableGuid.IsValid())
				{
					Token.Identifier = VariableGuid.ToString(EGuidFormats::DigitsWithHyphensInBraces);
					Token.Type = FMathToken::EType::Guid;
				}
			}

			if (FProperty* VariableProperty = VariableReference.ResolveMember<FProperty>(TargetBlueprint))
			{
				GeneratePropertyFragment(Node, VariableProperty, VariableReference);
			}
			else if (Token.Type != FMathToken::EType::Guid)
			{
				CompiledFragments.Add(&Node, GenerateInputPinFragment(FName(*VariableIdentifier)));
			}
		}

		/** A getter of the variable, unless the graph may not read it (a dispatcher) or no pin carries its type. */
		void GeneratePropertyFragment(const FMathExpressionNode& Node, FProperty* VariableProperty, const FMemberReference& VariableReference)
		{
			const UClass* VariableAccessClass = TargetBlueprint->SkeletonGeneratedClass;
			if (!VariableReference.IsLocalScope() && !UEdGraphSchema_K2::CanUserKismetAccessVariable(VariableProperty, VariableAccessClass, UEdGraphSchema_K2::CannotBeDelegate))
			{
				LogNodeError(FText::Format(LOCTEXT("InaccessibleVarError", "Cannot access the blueprint's '{0}' variable from the expression: '@@'"),
					FText::FromName(VariableProperty->GetFName())));
				return;
			}
			FMathFragment Fragment;
			if (!GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(VariableProperty, Fragment.Type))
			{
				LogNodeError(FText::Format(LOCTEXT("IncompatibleVarError", "Blueprint '{0}' variable is incompatible with graph pins in the expression: '@@'"),
					FText::FromName(VariableProperty->GetFName())));
				return;
			}
			Fragment.VariableGet = SpawnNode<UK2Node_VariableGet>(Node, [&VariableReference](UK2Node_VariableGet* Getter) { Getter->VariableReference = VariableReference; });
			CompiledFragments.Add(&Node, Fragment);
		}

		/** The entry's pin of this name (its type may have been changed by the user), else a new double input. */
		FMathFragment GenerateInputPinFragment(FName VariableIdentifier)
		{
			FMathFragment Fragment;
			Fragment.OutputPin = EntryNode->FindPin(VariableIdentifier);
			if (!Fragment.OutputPin)
			{
				FEdGraphPinType DefaultType;
				DefaultType.PinCategory = UEdGraphSchema_K2::PC_Real;
				DefaultType.PinSubCategory = UEdGraphSchema_K2::PC_Double;
				Fragment.OutputPin = EntryNode->CreateUserDefinedPin(VariableIdentifier, DefaultType, EGPD_Output);
			}
			Fragment.Type = Fragment.OutputPin->PinType;
			InputPinNames.Add(VariableIdentifier);
			return Fragment;
		}

		void VisitCall(const FMathExpressionNode& Node)
		{
			TArray<const FMathFragment*> Arguments;
			for (const FMathNodeRef& Argument : Node.Kind == FMathExpressionNode::EKind::Binary ? Node.Children : Node.Children[0]->Children)
			{
				Arguments.Add(CompiledFragments.Find(&Argument.Get()));
			}
			FMathFragment Fragment;
			Fragment.Call = GenerateFunctionCall(Node, Node.Operator, Arguments, Fragment.Type);
			if (Fragment.Call)
			{
				CompiledFragments.Add(&Node, Fragment);
			}
		}

		UK2Node_CallFunction* GenerateFunctionCall(
			const FMathExpressionNode& Node, const FString& FunctionName, const TArray<const FMathFragment*>& Arguments, FEdGraphPinType& ReturnType)
		{
			bool bMissingArgument = false;
			TArray<FEdGraphPinType> TypeList;
			for (int32 Index = 0; Index < Arguments.Num(); ++Index)
			{
				if (!Arguments[Index])
				{
					LogNodeError(FText::Format(LOCTEXT("MissingArgument", "Failed to generate argument #{0} for the '{1}' function, in the expression: '@@'"),
						FText::AsNumber(Index + 1), FText::FromString(FunctionName)));
					bMissingArgument = true;
					continue;
				}
				TypeList.Add(Arguments[Index]->Type);
			}
			if (!OperatorLookup.Contains(FunctionName))
			{
				LogNodeError(FText::Format(LOCTEXT("UnknownFuncError", "Unknown function '{0}' in the expression: '@@'"), FText::FromString(FunctionName)));
				return nullptr;
			}
			if (bMissingArgument)
			{
				return nullptr;
			}
			UFunction* MatchingFunction = OperatorLookup.FindMatchingFunction(FunctionName, TypeList);
			if (!MatchingFunction)
			{
				LogNodeError(FText::Format(LOCTEXT("OperatorParamsError", "Cannot find a '{0}' function that takes the supplied param types, for expression: '@@'"),
					FText::FromString(FunctionName)));
				return nullptr;
			}
			if (!GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(MatchingFunction->GetReturnProperty(), ReturnType))
			{
				LogNodeError(FText::Format(LOCTEXT("ReturnTypeError", "The '{0}' function's return type is incompatible with graph pins in the expression: '@@'"),
					FText::FromString(FunctionName)));
				return nullptr;
			}
			UK2Node_CallFunction* FunctionCall =
				SpawnNode<UK2Node_CallFunction>(Node, [MatchingFunction](UK2Node_CallFunction* Call) { Call->SetFromFunction(MatchingFunction); });
			ConnectArguments(FunctionCall, Arguments);
			return FunctionCall;
		}

		void ConnectArguments(UK2Node_CallFunction* FunctionCall, const TArray<const FMathFragment*>& Arguments)
		{
			const int32 InitialErrorCount = MessageLog.NumErrors;
			int32 PinWireIndex = 0;
			for (UEdGraphPin* InputPin : TArray<UEdGraphPin*>(FunctionCall->Pins))
			{
				if (UEdGraphSchema_K2::IsExecPin(*InputPin) || GetDefault<UEdGraphSchema_K2>()->IsSelfPin(*InputPin) || InputPin->Direction != EGPD_Input)
				{
					continue;
				}
				if (PinWireIndex < Arguments.Num())
				{
					if (!ConnectToInput(*Arguments[PinWireIndex], InputPin))
					{
						MessageLog.Error(*FText::Format(LOCTEXT("ConnectPinError", "Failed to connect parameter #{0} with input on '@@'"), FText::AsNumber(PinWireIndex + 1))
											  .ToString(),
							FunctionCall);
					}
				}
				else if (InputPin->DefaultValue.IsEmpty())
				{
					// A parameter past the arguments needs a default of its own.
					MessageLog.Error(*LOCTEXT("ConnectPinError_RequiresMoreParameters", "The '@@' function requires more parameters than were provided").ToString(), FunctionCall);
					break;
				}
				++PinWireIndex;
			}
			if (InitialErrorCount < MessageLog.NumErrors)
			{
				LogNodeError(LOCTEXT("InternalExpressionError", "Internal node error for expression: '@@'"));
			}
		}

		bool ConnectToInput(const FMathFragment& Fragment, UEdGraphPin* InputPin)
		{
			if (!Fragment.OutputPin && !Fragment.VariableGet && !Fragment.Call)
			{
				GetDefault<UEdGraphSchema_K2>()->TrySetDefaultValue(*InputPin, Fragment.Literal, false);
				return true;
			}
			UEdGraphPin* OutputPin = Fragment.OutputPin;
			if (Fragment.VariableGet)
			{
				const FName VariableName = Fragment.VariableGet->VariableReference.GetMemberName();
				OutputPin = Fragment.VariableGet->FindPin(VariableName);
				if (!OutputPin)
				{
					MessageLog.Error(*FText::Format(LOCTEXT("NoVariablePin", "Failed to find the '{0}' pin for: '@@'"), FText::FromName(VariableName)).ToString(),
						Fragment.VariableGet);
					return false;
				}
			}
			if (Fragment.Call)
			{
				OutputPin = Fragment.Call->FindPin(UEdGraphSchema_K2::PN_ReturnValue, EGPD_Output);
				if (!OutputPin)
				{
					MessageLog.Error(*LOCTEXT("NoRetValPin", "Failed to find an output pin for: '@@'").ToString(), Fragment.Call);
					return false;
				}
			}
			if (!InputPin->GetSchema()->TryCreateConnection(OutputPin, InputPin))
			{
				MessageLog.Error(*LOCTEXT("PinsNotCompatible", "Output pin '@@ 'is not compatible with input: '@@'").ToString(), OutputPin, InputPin);
				return false;
			}
			return true;
		}

		/**
		 * Places a node (a call, a getter) where its node of the tree lies: deeper nodes further left, each depth's
		 * nodes centred on the row. Setup points it at its function or variable before its pins are made.
		 */
		template <typename NodeType, typename SetupType>
		NodeType* SpawnNode(const FMathExpressionNode& Node, SetupType&& Setup)
		{
			const int32 Y = LayoutMapper.HeightChart.FindRef(&Node);
			const int32 X = LayoutMapper.MaximumDepth - LayoutMapper.DepthChart.FindRef(&Node);
			MinColumn = FMath::Min(MinColumn, X);
			MaxColumn = FMath::Max(MaxColumn, X);
			const FVector2D Location = GetNodePosition(X, Y);

			FGraphNodeCreator<NodeType> Creator(*CompilingNode->BoundGraph);
			NodeType* NewNode = Creator.CreateNode(false);
			Setup(NewNode);
			Creator.Finalize();
			NewNode->NodePosX = static_cast<int32>(Location.X);
			NewNode->NodePosY = static_cast<int32>(Location.Y);
			NewNode->SnapToGrid(MathNodeGridSnapSize);
			return NewNode;
		}

		FVector2D GetNodePosition(int32 Depth, int32 Height) const
		{
			const int32 TotalHeight = LayoutMapper.DepthHeightLookup.FindRef(LayoutMapper.MaximumDepth - Depth);
			const float MiddleHeight = FMath::Max(TotalHeight, 1) * 0.5f;
			const float HeightPerNode = 140.0f;
			const float DepthPerNode = 240.0f;
			return FVector2D(Depth * DepthPerNode, (Height - MiddleHeight + 0.5f) * HeightPerNode);
		}

		UK2Node_MathExpression* CompilingNode;
		/** The Blueprint whose variables the expression may read. */
		UBlueprint* TargetBlueprint;
		UK2Node_Tunnel* EntryNode;
		UK2Node_Tunnel* ExitNode;
		FCompilerResultsLog& MessageLog;
		FMathOperatorTable OperatorLookup;
		FMathLayoutVisitor LayoutMapper;
		/** The leftmost and rightmost columns calls were placed in. */
		int32 MinColumn = 0;
		int32 MaxColumn = 0;
		TMap<const FMathExpressionNode*, FMathFragment> CompiledFragments;
		/** The inputs the expression used, so that the ones left from the last expression can go. */
		TArray<FName> InputPinNames;
	};
}

void UK2Node_MathExpression::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("Expression")))
	{
		RebuildExpression(Expression);
	}
}

void UK2Node_MathExpression::OnRenameNode(const FString& NewName)
{
	RebuildExpression(NewName);
}

void UK2Node_MathExpression::RebuildExpression(FString NewExpression)
{
	// Rebuilding reconstructs the node, and reconstructing rebuilds.
	static bool bIsAlreadyRebuilding = false;
	if (bIsAlreadyRebuilding)
	{
		return;
	}
	bIsAlreadyRebuilding = true;

	ClearExpression();
	Expression = NewExpression;
	// Until the expression builds, the title shows it as typed.
	CachedDisplayExpression = FText::FromString(Expression);

	UK2Node_Tunnel* Entry = GetBoundTunnel(true);
	UK2Node_Tunnel* Exit = GetBoundTunnel(false);
	if (!NewExpression.IsEmpty() && Entry && Exit)
	{
		FMathExpressionParser Parser;
		const FMathNodeRef ExpressionRoot = Parser.ParseExpression(NewExpression);
		if (Parser.IsValid())
		{
			FMathGraphGenerator GraphGenerator(this, Entry, Exit, *CachedMessageLog);
			if (GraphGenerator.GenerateCode(*ExpressionRoot))
			{
				Expression = ExpressionRoot->ToString();
				CachedDisplayExpression = FText::FromString(SanitizeDisplayExpression(ExpressionRoot->ToDisplayString(GetBlueprint())));
			}
			else if (CachedMessageLog->NumErrors == 0)
			{
				CachedMessageLog->Error(*LOCTEXT("MathExprGFailedGen", "Failed to generate full expression graph for: '@@'").ToString(), this);
			}
			// The inputs are removed only now: the user may have changed the type of one the new expression uses.
			for (int32 PinIndex = Entry->UserDefinedPins.Num() - 1; PinIndex >= 0; --PinIndex)
			{
				const FName PinName = Entry->UserDefinedPins[PinIndex]->PinName;
				if (!GraphGenerator.IsPinInUse(PinName))
				{
					Entry->RemoveUserDefinedPinByName(PinName);
				}
			}
		}
		else
		{
			const FText ErrorText = FText::Format(LOCTEXT("MathExprParseError", "PARSE ERROR in '@@': {0}"), Parser.GetError());
			CachedMessageLog->Error(*ErrorText.ToString(), this);
		}
	}

	if (BoundGraph)
	{
		BoundGraph->NotifyGraphChanged();
	}
	ReconstructNode();
	FBlueprintEditorUtils::MarkBlueprintAsModified(FBlueprintEditorUtils::FindBlueprintForNodeChecked(this));
	bIsAlreadyRebuilding = false;
}

void UK2Node_MathExpression::ClearExpression()
{
	ErrorMsg.Empty();
	ErrorType = EMessageSeverity::Info;
	bHasCompilerMessage = false;

	if (BoundGraph)
	{
		UBlueprint* Blueprint = FBlueprintEditorUtils::FindBlueprintForNodeChecked(this);
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(BoundGraph->Nodes))
		{
			if (Node && Node->GetClass() != UK2Node_Tunnel::StaticClass())
			{
				FBlueprintEditorUtils::RemoveNode(Blueprint, Node, true);
			}
		}
	}
	// The result is made again from the expression; the inputs stay, for the user may have changed their types.
	if (UK2Node_Tunnel* Exit = GetBoundTunnel(false))
	{
		for (int32 PinIndex = Exit->UserDefinedPins.Num() - 1; PinIndex >= 0; --PinIndex)
		{
			Exit->RemoveUserDefinedPinByName(Exit->UserDefinedPins[PinIndex]->PinName);
		}
	}

	// Not the compile's log: its messages are added to the compile's when the node is checked.
	CachedMessageLog = MakeShared<FCompilerResultsLog>(false);
	CachedMessageLog->bSilentMode = true;

	Expression.Empty();
}

void UK2Node_MathExpression::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	Super::ValidateNodeDuringCompilation(MessageLog);
	if (CachedMessageLog.IsValid())
	{
		MessageLog.Append(*CachedMessageLog);
	}
}

FText UK2Node_MathExpression::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (Expression.IsEmpty() && TitleType == ENodeTitleType::MenuTitle)
	{
		return LOCTEXT("AddMathExprMenuOption", "Add Math Expression...");
	}
	if (CachedDisplayExpression.IsEmpty())
	{
		// A node not built since it was made shows its expression as it parses, else as it stands.
		FMathExpressionParser Parser;
		const FMathNodeRef ExpressionRoot = Parser.ParseExpression(Expression);
		CachedDisplayExpression = FText::FromString(Parser.IsValid() ? SanitizeDisplayExpression(ExpressionRoot->ToDisplayString(GetBlueprint())) : Expression);
	}
	return TitleType == ENodeTitleType::FullTitle ? GetFullTitle(CachedDisplayExpression) : CachedDisplayExpression;
}

void UK2Node_MathExpression::PostPlacedNewNode()
{
	bMadeAfterRotChange = true;
	Super::PostPlacedNewNode();
	// The graph is the node's own: no other object inside the node holds the name.
	BoundGraph->Rename(TEXT("MathExpression"), this, REN_DontCreateRedirectors);
}

void UK2Node_MathExpression::ReconstructNode()
{
	if (!HasAnyFlags(RF_NeedLoad))
	{
		RebuildExpression(Expression);
	}

	// The node's error is its expression's; reconstructing keeps it.
	const FString OldErrorMessage = ErrorMsg;
	Super::ReconstructNode();
	ErrorMsg = OldErrorMessage;

	// Outputs left without a pin stay, to show the compile's errors on them; inputs do not.
	for (UEdGraphPin* Pin : Pins)
	{
		Pin->SetSavePinIfOrphaned(Pin->Direction != EGPD_Input);
	}
}

FString UK2Node_MathExpression::SanitizeDisplayExpression(FString InExpression) const
{
	InExpression.RemoveFromStart(TEXT("("));
	InExpression.RemoveFromEnd(TEXT(")"));
	return InExpression;
}

FText UK2Node_MathExpression::GetFullTitle(FText InExpression) const
{
	return FText::Format(LOCTEXT("MathExpressionSecondTitleLine", "{0}\nMath Expression"), InExpression);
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

#undef LOCTEXT_NAMESPACE
