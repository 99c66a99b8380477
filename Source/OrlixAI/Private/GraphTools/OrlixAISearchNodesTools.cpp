// The node search tool: the editor's spawnable nodes ranked against a query, optionally for one animation graph.

#include "OrlixAIModule.h"

#include "Animation/AnimBlueprint.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "BlueprintNodeSpawner.h"
#include "BlueprintTools/OrlixAIInspectClassHelpers.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIAnimSpawnerHelpers.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIUtils.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

namespace
{
	constexpr int32 SearchDefaultLimit = 20;
	constexpr int32 SearchMaxLimit = 100;
	// Counted in characters before the "..." is added, so a cut tooltip is 203 characters long.
	constexpr int32 SearchTooltipMaxLen = 200;

	/** One hit of the search. */
	struct FNodeMatch
	{
		int32 Score = 0;
		FString Name;
		FString NodeClass;
		FString Category;
		FString Keywords;
		FString Tooltip;
		// A raw pointer to a spawner taken from the action database. It is used only while the
		// same request is being answered and must not be kept longer.
		const UBlueprintNodeSpawner* Spawner = nullptr;
	};

	/** The arguments of one search and its graph context. */
	struct FSearchNodesQuery
	{
		FString Query;
		// The category and class filters match any part of a name without regard to case; an empty
		// one filters nothing.
		FString Category;
		FString ClassFilter;
		bool bIncludePins = false;
		int32 Limit = SearchDefaultLimit;
		/** Only nodes legal in an animation graph are listed. */
		bool bAnimMode = false;
		// Set only in animation mode, and null even there if the Blueprint is not an animation
		// Blueprint.
		const UAnimBlueprint* AnimBlueprint = nullptr;
	};

	/** "limit" cut toward zero, saturated into int32 and held within 1..100; absent gives the default. */
	int32 ReadSearchLimit(const FJsonObject& Args)
	{
		double Number = 0.0;
		if (!Args.TryGetNumberField(TEXT("limit"), Number))
		{
			return SearchDefaultLimit;
		}
		// The cast truncates toward zero once the value is within range.
		const int32 Saturated = static_cast<int32>(FMath::Clamp(Number, static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
		// Examples: 7.9 gives 7, 0.5 becomes 0 and then 1, -3 gives 1, and 1e12 saturates and
		// gives 100. Clamping before the cast matters because converting a double outside the
		// int32 range is undefined.
		return FMath::Clamp(Saturated, 1, SearchMaxLimit);
	}

	/** Animation mode: "blueprint" names a Blueprint and "graph" (or the default graph) one of its animation graphs. */
	void ReadSearchGraphContext(const FJsonObject& Args, FSearchNodesQuery& Query)
	{
		FString BlueprintText;
		FString GraphText;
		Args.TryGetStringField(TEXT("blueprint"), BlueprintText);
		Args.TryGetStringField(TEXT("graph"), GraphText);
		// A Blueprint or graph that is not found is no error here: the search simply runs outside
		// animation mode.
		UBlueprint* Blueprint = BlueprintText.IsEmpty() ? nullptr : OrlixAIUtils::FindBlueprint(BlueprintText);
		const UEdGraph* Graph = Blueprint ? OrlixAIUtils::FindGraph(Blueprint, GraphText) : nullptr;
		Query.bAnimMode = Graph && AnimSpawnerHelpers::IsAnimNodeGraph(Graph);
		Query.AnimBlueprint = Query.bAnimMode ? Cast<UAnimBlueprint>(Blueprint) : nullptr;
	}

	// Null for a spawner that does not place a function call. Such nodes get no tooltip, function
	// reference or pins in the reply.
	const UFunction* SearchSpawnerFunction(const UBlueprintNodeSpawner* Spawner)
	{
		const UBlueprintFunctionNodeSpawner* FunctionSpawner = Cast<UBlueprintFunctionNodeSpawner>(Spawner);
		return FunctionSpawner ? FunctionSpawner->GetFunction() : nullptr;
	}

	/** The graph context admits the spawner: animation nodes and pure data nodes of a fitting skeleton in animation mode, no animation nodes otherwise. */
	bool IsSearchSpawnerAdmitted(const UBlueprintNodeSpawner* Spawner, const FSearchNodesQuery& Query)
	{
		if (!Query.bAnimMode)
		{
			return !AnimSpawnerHelpers::IsAnimNodeSpawner(Spawner);
		}
		if (!AnimSpawnerHelpers::IsAnimNodeSpawner(Spawner) && !AnimSpawnerHelpers::IsPureK2Spawner(Spawner))
		{
			return false;
		}
		bool bIsAnimAsset = false;
		const FAssetData AssetData = AnimSpawnerHelpers::GetAnimAssetDataFromSpawner(Spawner, bIsAnimAsset);
		FString Refusal;
		// The skeleton is compared only for spawners tied to an animation asset; the rest pass.
		// The refusal text is dropped, since a node that does not fit is just left out.
		return !bIsAnimAsset || AnimSpawnerHelpers::CheckSkeletonCompatible(Query.AnimBlueprint, AssetData, Refusal);
	}

	/** 100 for the name itself, 50 for a name it begins (every name for an empty query), 30 inside the name, 20 in the keywords; 0 for none. */
	int32 ScoreSearchMatch(const FString& LowerQuery, const FString& LowerName, const FString& LowerKeywords)
	{
		if (LowerQuery.IsEmpty())
		{
			return 50;
		}
		// The comparisons are case-sensitive because the caller has lowered both sides. For the
		// query "add", "add" scores 100, "add component" 50, "quick add" 30, and a name without it
		// but with "add" in its keywords 20.
		if (LowerName.Equals(LowerQuery, ESearchCase::CaseSensitive))
		{
			return 100;
		}
		if (LowerName.StartsWith(LowerQuery, ESearchCase::CaseSensitive))
		{
			return 50;
		}
		if (LowerName.Contains(LowerQuery, ESearchCase::CaseSensitive))
		{
			return 30;
		}
		return LowerKeywords.Contains(LowerQuery, ESearchCase::CaseSensitive) ? 20 : 0;
	}

	// Gathers every match without regard to the limit, since the best ones are known only after
	// sorting and the reply also gives the total.
	TArray<FNodeMatch> CollectSearchMatches(const FSearchNodesQuery& Query)
	{
		const FString LowerQuery = Query.Query.ToLower();
		TArray<FNodeMatch> Matches;
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (const UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				if (!Spawner || !IsSearchSpawnerAdmitted(Spawner, Query))
				{
					continue;
				}
				const FBlueprintActionUiSpec& UiSpec = Spawner->PrimeDefaultUiSpec();
				FNodeMatch Match;
				Match.Name = UiSpec.MenuName.ToString();
				Match.Category = UiSpec.Category.ToString();
				Match.Keywords = UiSpec.Keywords.ToString();
				const UFunction* Function = SearchSpawnerFunction(Spawner);
				// Without a function there is no owner, so a class filter leaves out every spawner
				// that is not a function call.
				const UClass* Owner = Function ? Function->GetOwnerClass() : nullptr;
				// The cheap filters run before scoring. A spawner with an empty menu name is
				// dropped too, as the caller would have nothing to refer to it by.
				if (Match.Name.IsEmpty() || (!Query.Category.IsEmpty() && !Match.Category.Contains(Query.Category, ESearchCase::IgnoreCase))
					|| (!Query.ClassFilter.IsEmpty() && !(Owner && Owner->GetName().Contains(Query.ClassFilter, ESearchCase::IgnoreCase))))
				{
					continue;
				}
				Match.Score = ScoreSearchMatch(LowerQuery, Match.Name.ToLower(), Match.Keywords.ToLower());
				// Zero means that neither the name nor the keywords hold the query. An empty query
				// scores 50 throughout, so it lists whatever the filters let through.
				if (Match.Score == 0)
				{
					continue;
				}
				if (Function)
				{
					const FString& Tooltip = Function->GetMetaData(TEXT("ToolTip"));
					Match.Tooltip = Tooltip.Len() > SearchTooltipMaxLen ? Tooltip.Left(SearchTooltipMaxLen) + TEXT("...") : Tooltip;
				}
				if (const UClass* NodeClass = Spawner->NodeClass.Get(); NodeClass && NodeClass->IsChildOf(UEdGraphNode::StaticClass()))
				{
					Match.NodeClass = NodeClass->GetName();
				}
				Match.Spawner = Spawner;
				Matches.Add(MoveTemp(Match));
			}
		}
		return Matches;
	}

	// The fields that differ by kind of pin are added by the caller through AsObject, which gives
	// back this same object and not a copy.
	TSharedPtr<FJsonValue> MakeSearchPin(const FString& Name, const TCHAR* Direction)
	{
		TSharedRef<FJsonObject> Pin = MakeShared<FJsonObject>();
		Pin->SetStringField(TEXT("name"), Name);
		Pin->SetStringField(TEXT("direction"), Direction);
		return MakeShared<FJsonValueObject>(Pin);
	}

	/** The pins a call of Function shows: execution pins unless it is pure, then one per parameter with its type and default. */
	TArray<TSharedPtr<FJsonValue>> DescribeSearchFunctionPins(const UFunction* Function)
	{
		TArray<TSharedPtr<FJsonValue>> Pins;
		if (!Function->HasAnyFunctionFlags(FUNC_BlueprintPure))
		{
			for (const TPair<const TCHAR*, const TCHAR*> Exec : {TPair<const TCHAR*, const TCHAR*>{TEXT("execute"), TEXT("input")}, TPair<const TCHAR*, const TCHAR*>{TEXT("then"), TEXT("output")}})
			{
				TSharedPtr<FJsonValue> Pin = MakeSearchPin(Exec.Key, Exec.Value);
				Pin->AsObject()->SetStringField(TEXT("category"), TEXT("exec"));
				Pins.Add(Pin);
			}
		}
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			const FProperty* Property = *It;
			const bool bReturn = Property->HasAnyPropertyFlags(CPF_ReturnParm);
			const bool bOutput = bReturn || Property->HasAnyPropertyFlags(CPF_OutParm);
			TSharedPtr<FJsonValue> Pin = MakeSearchPin(bReturn ? FString(TEXT("ReturnValue")) : Property->GetName(), bOutput ? TEXT("output") : TEXT("input"));
			Pin->AsObject()->SetStringField(TEXT("type"), InspectClassHelpers::PropertyToPinType(Property));
			// Default arguments of a C++ function are kept in its metadata under the parameter's
			// name: for Duration the key is CPP_Default_Duration. An empty result means none is
			// recorded, and the field is left out.
			const FString& Default = Function->GetMetaData(*FString::Printf(TEXT("CPP_Default_%s"), *Property->GetName()));
			if (!Default.IsEmpty())
			{
				Pin->AsObject()->SetStringField(TEXT("default"), Default);
			}
			Pins.Add(Pin);
		}
		return Pins;
	}

	// Turns a match into its reply entry. Empty texts are left out instead of being sent as empty
	// fields, so a reader must expect any of them but "name" to be missing.
	TSharedRef<FJsonObject> DescribeSearchMatch(const FNodeMatch& Match, bool bIncludePins)
	{
		TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
		Result->SetStringField(TEXT("name"), Match.Name);
		if (!Match.NodeClass.IsEmpty())
		{
			Result->SetStringField(TEXT("node_class"), Match.NodeClass);
		}
		if (!Match.Category.IsEmpty())
		{
			Result->SetStringField(TEXT("category"), Match.Category);
		}
		if (!Match.Keywords.IsEmpty())
		{
			Result->SetStringField(TEXT("keywords"), Match.Keywords);
		}
		if (const UFunction* Function = SearchSpawnerFunction(Match.Spawner))
		{
			TSharedRef<FJsonObject> Reference = MakeShared<FJsonObject>();
			if (const UClass* Owner = Function->GetOwnerClass())
			{
				// The full path tells classes of the same name apart, for example
				// /Script/Engine.KismetSystemLibrary.
				Reference->SetStringField(TEXT("member_parent"), Owner->GetPathName());
			}
			Reference->SetStringField(TEXT("member_name"), Function->GetName());
			Result->SetObjectField(TEXT("function_reference"), Reference);
			// Asking for pins has an effect only on function calls, since they are read from the
			// function's parameters and no node is spawned.
			if (bIncludePins)
			{
				Result->SetArrayField(TEXT("pins"), DescribeSearchFunctionPins(Function));
			}
		}
		if (!Match.Tooltip.IsEmpty())
		{
			Result->SetStringField(TEXT("tooltip"), Match.Tooltip);
		}
		return Result;
	}
}

// Reads the arguments, collects all matches, sorts them and describes only the first ones up to
// the limit. A body that does not parse is the one case answered with an error; a search without
// hits succeeds with an empty list.
bool FOrlixAIModule::HandleSearchNodes(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Could not parse request body"));
		return true;
	}
	FSearchNodesQuery Query;
	// Each of these fields is optional: one that is missing leaves the default in Query.
	Args->TryGetStringField(TEXT("query"), Query.Query);
	Args->TryGetStringField(TEXT("category"), Query.Category);
	Args->TryGetStringField(TEXT("class"), Query.ClassFilter);
	Args->TryGetBoolField(TEXT("include_pins"), Query.bIncludePins);
	Query.Limit = ReadSearchLimit(*Args);
	ReadSearchGraphContext(*Args, Query);

	TArray<FNodeMatch> Matches = CollectSearchMatches(Query);
	Matches.Sort([](const FNodeMatch& A, const FNodeMatch& B)
	{
		// Higher scores come first, and equal scores are ordered by name without case, so an empty
		// query yields an alphabetical list.
		return A.Score != B.Score ? A.Score > B.Score : A.Name.Compare(B.Name, ESearchCase::IgnoreCase) < 0;
	});
	TArray<TSharedPtr<FJsonValue>> Results;
	// The cut comes after the sort, so the weakest matches are the ones dropped, and pins are
	// described only for entries that are sent.
	for (int32 Index = 0; Index < Matches.Num() && Index < Query.Limit; ++Index)
	{
		Results.Add(MakeShared<FJsonValueObject>(DescribeSearchMatch(Matches[Index], Query.bIncludePins)));
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	// The two counts differ when the limit cuts the list: 250 matches with a limit of 20 give
	// count 20 and total_matches 250.
	Data->SetNumberField(TEXT("count"), Results.Num());
	Data->SetNumberField(TEXT("total_matches"), Matches.Num());
	Data->SetArrayField(TEXT("results"), Results);
	SendSuccess(OnComplete, Data);
	return true;
}
