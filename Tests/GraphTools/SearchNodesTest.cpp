/*
 * JSON bodies are sent to the tool and the replies checked for order, limit, filters, graph
 * context and pins. Results and Names unwrap the reply, while ExpectedScore works out a result's
 * rank from its own name and keywords, so the order can be checked between neighbours without a
 * fixed list of nodes. Data serves requests that should succeed and Error the one that should
 * fail. The bodies are put together as text, so a query placed in them must need no JSON escaping.
 */
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"

// search_nodes over the whole action database, through the real route.
namespace
{
	class SearchNodesTest : public FSampleProjectToolTest
	{
	protected:
		// Keeps the reply's order, on which the ranking checks depend. The shared pointers keep
		// the result objects alive after Reply itself is gone.
		TArray<TSharedPtr<FJsonObject>> Results(const FString& Body) const
		{
			TArray<TSharedPtr<FJsonObject>> Out;
			const TSharedRef<FJsonObject> Reply = Data("search_nodes", Body);
			for (const TSharedPtr<FJsonValue>& Value : Reply->GetArrayField(TEXT("results")))
			{
				Out.Add(Value->AsObject());
			}
			return Out;
		}

		// A body without a limit yields at most 20 names, the default checked below, so a missing
		// name may only mean that it ranked lower.
		TArray<FString> Names(const FString& Body) const
		{
			TArray<FString> Out;
			for (const TSharedPtr<FJsonObject>& Result : Results(Body))
			{
				Out.Add(Result->GetStringField(TEXT("name")));
			}
			return Out;
		}
	};

	/** The rank class a result must have for Query: 100 the name, 50 a prefix, 30 inside, 20 in the keywords. */
	int32 ExpectedScore(const FJsonObject& Result, const FString& Query)
	{
		const FString Name = Result.GetStringField(TEXT("name")).ToLower();
		FString Keywords;
		// Keywords are optional in a result. When the field is absent the string stays empty and
		// cannot earn the 20.
		Result.TryGetStringField(TEXT("keywords"), Keywords);
		const FString Lower = Query.ToLower();
		// The tests run from strongest to weakest, since a name equal to the query also begins
		// with it and contains it. For "loc", "Location" gives 50 and "Get Location" gives 30. A 0
		// means the result should not have been listed.
		return Name == Lower ? 100 : Name.StartsWith(Lower) ? 50 : Name.Contains(Lower) ? 30 : Keywords.ToLower().Contains(Lower) ? 20 : 0;
	}
}

TEST_F(SearchNodesTest, HitsAreRankedByHowTheNameHoldsTheQueryThenByName)
{
	// The queries mix cases and lengths, so that matching has to ignore case and short words bring
	// hits of several ranks.
	for (const TCHAR* Query : {TEXT("print"), TEXT("Vector"), TEXT("get"), TEXT("PRINT STRING"), TEXT("loc")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Query));
		// The local variable hides the fixture's method of the same name from its own initializer
		// on, so the call needs "this->".
		const TSharedRef<FJsonObject> Data = this->Data("search_nodes", FString::Printf(TEXT("{\"query\": \"%s\", \"limit\": 100}"), Query));
		const TArray<TSharedPtr<FJsonValue>>& List = Data->GetArrayField(TEXT("results"));
		ASSERT_FALSE(List.IsEmpty());
		EXPECT_EQ(Data->GetNumberField(TEXT("count")), List.Num());
		// total_matches counts the hits before the limit cuts the list, so it may exceed the
		// number returned but never fall below it.
		EXPECT_GE(Data->GetNumberField(TEXT("total_matches")), List.Num());
		for (int32 Index = 0; Index < List.Num(); ++Index)
		{
			const FJsonObject& Result = *List[Index]->AsObject();
			const int32 Score = ExpectedScore(Result, Query);
			EXPECT_GT(Score, 0) << TCHAR_TO_UTF8(*Result.GetStringField(TEXT("name")));
			// The first result has no neighbour before it. Comparing each later one with its
			// predecessor is enough to prove the whole list ordered.
			if (Index > 0)
			{
				const FJsonObject& Previous = *List[Index - 1]->AsObject();
				const int32 PreviousScore = ExpectedScore(Previous, Query);
				EXPECT_GE(PreviousScore, Score) << "higher scores first";
				// Names are compared only within one rank, because a better rank may come first
				// with a later name. Equal names pass, as two functions can share one.
				if (PreviousScore == Score)
				{
					EXPECT_LE(Previous.GetStringField(TEXT("name")).Compare(Result.GetStringField(TEXT("name")), ESearchCase::IgnoreCase), 0) << "then by name, case ignored";
				}
			}
		}
	}
	// The loop above would accept a list that lacks the exact name altogether. This pins it to the
	// first place, where its score of 100 belongs.
	const TArray<FString> Exact = Names(TEXT("{\"query\": \"PRINT STRING\"}"));
	ASSERT_FALSE(Exact.IsEmpty());
	EXPECT_EQ(Exact[0], TEXT("Print String")) << "the name itself before longer names beginning with it";
}

TEST_F(SearchNodesTest, LimitIsCutToAWholeNumberAndHeldWithinOneToAHundred)
{
	const int32 Total = Data("search_nodes", TEXT("{\"query\": \"\", \"limit\": 100}"))->GetNumberField(TEXT("total_matches"));
	// With 100 actions or fewer, the cases that expect the cap of 100 could not tell a capped list
	// from a complete one.
	ASSERT_GT(Total, 100) << "an empty query lists every admitted action";
	// Limit is raw JSON text: "7" with its quotes arrives as a string, and nullptr leaves the
	// field out, which gives 20. 3.9 is cut to 3, while 0 and -5 are raised to 1. 1e300 fits no
	// int32 and must still end at 100, and its negative at 1.
	const struct
	{
		const TCHAR* Limit;
		int32 Count;
	} Cases[] = {
		{nullptr, 20}, {TEXT("3"), 3}, {TEXT("3.9"), 3}, {TEXT("0"), 1}, {TEXT("-5"), 1}, {TEXT("500"), 100}, {TEXT("1e300"), 100}, {TEXT("-1e300"), 1}, {TEXT("\"7\""), 7},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Limit ? TCHAR_TO_UTF8(Case.Limit) : "absent");
		const FString Body = Case.Limit ? FString::Printf(TEXT("{\"query\": \"\", \"limit\": %s}"), Case.Limit) : FString(TEXT("{\"query\": \"\"}"));
		const TSharedRef<FJsonObject> Data = this->Data("search_nodes", Body);
		EXPECT_EQ(Data->GetNumberField(TEXT("count")), Case.Count);
		// The limit shortens the list only; the total stays that of the query.
		EXPECT_EQ(Data->GetNumberField(TEXT("total_matches")), Total);
	}
	// A query without hits is a success with zeros and an empty array, whereas a body that is not
	// JSON is an error with its own code.
	const TSharedRef<FJsonObject> None = Data("search_nodes", TEXT("{\"query\": \"zzqqxxnothing\"}"));
	EXPECT_EQ(None->GetNumberField(TEXT("count")), 0);
	EXPECT_EQ(None->GetNumberField(TEXT("total_matches")), 0);
	EXPECT_TRUE(None->GetArrayField(TEXT("results")).IsEmpty());
	const TSharedRef<FJsonObject> Bad = Error("search_nodes", TEXT("not json"));
	EXPECT_EQ(Bad->GetStringField(TEXT("error_code")), TEXT("INVALID_JSON"));
	EXPECT_EQ(Bad->GetStringField(TEXT("message")), TEXT("Could not parse request body"));
}

TEST_F(SearchNodesTest, ClassAndCategoryFiltersKeepOnlyWhatTheyName)
{
	// Part of the class name in lower case is enough to select KismetMathLibrary.
	for (const TSharedPtr<FJsonObject>& Result : Results(TEXT("{\"query\": \"\", \"class\": \"kismetmath\", \"limit\": 100}")))
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Result->GetStringField(TEXT("name"))));
		const TSharedPtr<FJsonObject>* Reference = nullptr;
		// The object is dereferenced on the next line, so the test stops here if a result that is
		// not a function call got through the filter.
		ASSERT_TRUE(Result->TryGetObjectField(TEXT("function_reference"), Reference)) << "only function calls";
		EXPECT_EQ((*Reference)->GetStringField(TEXT("member_parent")), TEXT("/Script/Engine.KismetMathLibrary"));
	}
	const TArray<TSharedPtr<FJsonObject>> Flow = Results(TEXT("{\"query\": \"\", \"category\": \"FLOW CONTROL\", \"limit\": 100}"));
	// An empty list would let the loop below pass without checking anything.
	ASSERT_FALSE(Flow.IsEmpty());
	for (const TSharedPtr<FJsonObject>& Result : Flow)
	{
		// Contains leaves room for a category that is one part of a longer path, and the filter's
		// capitals show that case does not matter.
		EXPECT_TRUE(Result->GetStringField(TEXT("category")).Contains(TEXT("Flow Control"))) << TCHAR_TO_UTF8(*Result->GetStringField(TEXT("name")));
	}
	// The query alone would match Branch. The class filter drops it because it has no owning class
	// to compare.
	EXPECT_TRUE(Names(TEXT("{\"query\": \"branch\", \"class\": \"Actor\"}")).IsEmpty()) << "Branch is no function call";
}

TEST_F(SearchNodesTest, AnAnimationGraphContextListsOnlyNodesLegalThere)
{
	// Context is a JSON fragment with its own leading comma, pasted after the query. The fourth
	// case becomes {"query": "State Machine", "blueprint": "ABP_Hero"}. Each query is the full
	// name of the node looked for.
	const struct
	{
		const TCHAR* Context;
		const TCHAR* Query;
		bool bListed;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT(""), TEXT("State Machine"), false, TEXT("animation nodes need an animation graph")},
		{TEXT(", \"blueprint\": \"BP_Nowhere\""), TEXT("State Machine"), false, TEXT("an unknown Blueprint is no context")},
		{TEXT(", \"blueprint\": \"BP_Door\""), TEXT("State Machine"), false, TEXT("an event graph is no animation context")},
		{TEXT(", \"blueprint\": \"ABP_Hero\""), TEXT("State Machine"), true, TEXT("the default graph of an Animation Blueprint")},
		{TEXT(", \"blueprint\": \"ABP_Hero\", \"graph\": \"AnimGraph\""), TEXT("NOT Boolean"), true, TEXT("a pure function")},
		{TEXT(", \"blueprint\": \"ABP_Hero\""), TEXT("Print String"), false, TEXT("an impure function")},
		{TEXT(", \"blueprint\": \"ABP_Hero\""), TEXT("Branch"), false, TEXT("flow control")},
		{TEXT(", \"blueprint\": \"ABP_Hero\", \"graph\": \"EventGraph\""), TEXT("Print String"), true, TEXT("the event graph of an Animation Blueprint")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// No limit is sent, so the node must be among the first 20. Its exact name gives it the
		// top rank, so a missing node was filtered out and not merely cut off.
		EXPECT_EQ(Names(FString::Printf(TEXT("{\"query\": \"%s\"%s}"), Case.Query, Case.Context)).Contains(Case.Query), Case.bListed);
	}
	// Compares whole lists, order included: an unknown Blueprint must change nothing against a
	// request that names none.
	EXPECT_EQ(Names(TEXT("{\"query\": \"get\", \"blueprint\": \"BP_Nowhere\", \"limit\": 100}")), Names(TEXT("{\"query\": \"get\", \"limit\": 100}")));
}

TEST_F(SearchNodesTest, PinsOfFunctionCallsComeWithTheirTypesAndDefaults)
{
	// The search also returns longer names that contain the query, so the name is compared in
	// full. Without a match the result is null, and callers must assert it before use.
	const auto FindResult = [this](const TCHAR* Query) -> TSharedPtr<FJsonObject>
	{
		for (const TSharedPtr<FJsonObject>& Result : Results(FString::Printf(TEXT("{\"query\": \"%s\", \"include_pins\": true}"), Query)))
		{
			if (Result->GetStringField(TEXT("name")) == Query)
			{
				return Result;
			}
		}
		return nullptr;
	};
	const TSharedPtr<FJsonObject> Print = FindResult(TEXT("Print String"));
	ASSERT_TRUE(Print.IsValid());
	EXPECT_EQ(Print->GetStringField(TEXT("node_class")), TEXT("K2Node_CallFunction"));
	EXPECT_EQ(Print->GetObjectField(TEXT("function_reference"))->GetStringField(TEXT("member_parent")), TEXT("/Script/Engine.KismetSystemLibrary"));
	EXPECT_EQ(Print->GetObjectField(TEXT("function_reference"))->GetStringField(TEXT("member_name")), TEXT("PrintString"));
	EXPECT_FALSE(Print->GetStringField(TEXT("tooltip")).IsEmpty());
	const TArray<TSharedPtr<FJsonValue>>& PrintPins = Print->GetArrayField(TEXT("pins"));
	ASSERT_GE(PrintPins.Num(), 3);
	// Execution pins come first and carry "category", where data pins carry "type". Comparing the
	// whole text also fixes the order of the keys and shows that no default is given.
	EXPECT_EQ(ToText(PrintPins[0]->AsObject().ToSharedRef()), TEXT("{\"name\":\"execute\",\"direction\":\"input\",\"category\":\"exec\"}"));
	EXPECT_EQ(ToText(PrintPins[1]->AsObject().ToSharedRef()), TEXT("{\"name\":\"then\",\"direction\":\"output\",\"category\":\"exec\"}"));
	// InString is looked up by name because its position is not part of what is tested. The flag
	// catches the case where the loop never meets it.
	bool bFoundInString = false;
	for (const TSharedPtr<FJsonValue>& Pin : PrintPins)
	{
		if (Pin->AsObject()->GetStringField(TEXT("name")) == TEXT("InString"))
		{
			bFoundInString = true;
			EXPECT_EQ(ToText(Pin->AsObject().ToSharedRef()), TEXT("{\"name\":\"InString\",\"direction\":\"input\",\"type\":\"string\",\"default\":\"Hello\"}"));
		}
	}
	EXPECT_TRUE(bFoundInString);

	const TSharedPtr<FJsonObject> Not = FindResult(TEXT("NOT Boolean"));
	ASSERT_TRUE(Not.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& NotPins = Not->GetArrayField(TEXT("pins"));
	ASSERT_EQ(NotPins.Num(), 2) << "a pure function has no exec pins";
	// Only the type and direction of the input are fixed here; its name and default are left open.
	EXPECT_EQ(NotPins[0]->AsObject()->GetStringField(TEXT("type")), TEXT("bool"));
	EXPECT_EQ(NotPins[0]->AsObject()->GetStringField(TEXT("direction")), TEXT("input"));
	EXPECT_EQ(ToText(NotPins[1]->AsObject().ToSharedRef()), TEXT("{\"name\":\"ReturnValue\",\"direction\":\"output\",\"type\":\"bool\"}"));

	const TSharedPtr<FJsonObject> Timer = FindResult(TEXT("Set Timer by Event"));
	ASSERT_TRUE(Timer.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& TimerPins = Timer->GetArrayField(TEXT("pins"));
	ASSERT_GE(TimerPins.Num(), 3);
	// Index 2 is the first data pin, after the execution pins execute and then.
	EXPECT_EQ(ToText(TimerPins[2]->AsObject().ToSharedRef()), TEXT("{\"name\":\"Delegate\",\"direction\":\"input\",\"type\":\"delegate\"}"))
		<< "a library function taking a delegate";

	const TSharedPtr<FJsonObject> Branch = FindResult(TEXT("Branch"));
	ASSERT_TRUE(Branch.IsValid());
	// FindResult did ask for pins, so their absence comes from the kind of node and not from the
	// request.
	EXPECT_FALSE(Branch->HasField(TEXT("pins"))) << "pins only for function calls";
	EXPECT_FALSE(Branch->HasField(TEXT("function_reference")));
	// The first result is the exact name, a function call that does have pins when include_pins is
	// sent, as shown above.
	EXPECT_FALSE(Data("search_nodes", TEXT("{\"query\": \"Print String\"}"))->GetArrayField(TEXT("results"))[0]->AsObject()->HasField(TEXT("pins")))
		<< "pins only on request";
}
