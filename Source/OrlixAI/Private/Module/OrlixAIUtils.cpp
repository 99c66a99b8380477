/*
 * Turns the loose text a caller supplies into engine objects: Blueprints, graphs, materials,
 * widget and expression classes, pin types and URL hosts. Lookups try the exact form first and
 * then a looser one, and accept a loose match only when it is the only one. Otherwise they return
 * null, and where the caller passed a list they may fill it with names or addresses to try next.
 * Graph addresses are both written and read here, so the code that builds them and the code that
 * resolves them must change together.
 */
#include "OrlixAIUtils.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetData.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Blueprint/UserWidget.h"
#include "Components/Widget.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialInterface.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "WidgetBlueprint.h"

namespace
{
	/** Lookups try paths that may name nothing: a miss is an answer, not a load failure worth a warning. */
	constexpr uint32 QuietLookupLoadFlags = LOAD_NoWarn | LOAD_Quiet;

	// --- Graphs --------------------------------------------------------------------------------------------

	/** Spaces become underscores, then the ends are trimmed and the text lower-cased. */
	FString NormalizeGraphSegment(const FString& Segment)
	{
		// "Event Graph" and "event_graph" both become "event_graph". The replacement runs before
		// the trim, so a space at either end has already become an underscore and remains.
		return Segment.Replace(TEXT(" "), TEXT("_"), ESearchCase::CaseSensitive).TrimStartAndEnd().ToLower();
	}

	bool MatchesNormalized(const FString& Name, const FString& Wanted)
	{
		return NormalizeGraphSegment(Name).Equals(NormalizeGraphSegment(Wanted), ESearchCase::IgnoreCase);
	}

	/** The Blueprint's top-level graphs: event graph pages, functions, macros, event graphs, then each interface's graphs. */
	TArray<UEdGraph*> GetTopLevelGraphs(const UBlueprint* Blueprint)
	{
		// The lists may hold null entries, which are passed on as they are; each user of this
		// array has to test for them.
		TArray<UEdGraph*> Graphs;
		for (const TArray<TObjectPtr<UEdGraph>>* List : {&Blueprint->UbergraphPages, &Blueprint->FunctionGraphs, &Blueprint->MacroGraphs, &Blueprint->EventGraphs})
		{
			for (UEdGraph* Graph : *List)
			{
				Graphs.Add(Graph);
			}
		}
		for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
		{
			for (UEdGraph* Graph : Interface.Graphs)
			{
				Graphs.Add(Graph);
			}
		}
		return Graphs;
	}

	/** The graph's sub-graphs, then the graphs its state-machine nodes own, each once. */
	TArray<UEdGraph*> GetChildGraphs(const UEdGraph* Graph)
	{
		// The graphs listed, beside the list: a machine of thousands of states lists each state's graph twice.
		TArray<UEdGraph*> Children;
		TSet<const UEdGraph*> Listed;
		Listed.Reserve(Graph->SubGraphs.Num());
		auto Add = [&Children, &Listed](UEdGraph* Child) {
			bool bListed = false;
			// The comma expression adds to the set first and then reads bListed, which Add sets to
			// true when the graph was already there. Null children are dropped here too, so the
			// calls below need no tests.
			if (Child && (Listed.Add(Child, &bListed), !bListed))
			{
				Children.Add(Child);
			}
		};
		for (UEdGraph* SubGraph : Graph->SubGraphs)
		{
			Add(SubGraph);
		}
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node))
			{
				Add(Machine->EditorStateMachineGraph);
			}
			else if (const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node))
			{
				// Transition nodes derive from UAnimStateNodeBase, so this branch must stay ahead
				// of the state branch, or the custom blend graph would be missed.
				Add(Transition->BoundGraph);
				Add(Transition->CustomTransitionGraph);
			}
			else if (const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node))
			{
				Add(State->GetBoundGraph());
			}
		}
		return Children;
	}

	/**
	 * The graph that lists Graph among its child graphs (as GetChildGraphs reads them) and holds it: the graph of the
	 * state machine, state, conduit or transition node Graph belongs to, or the graph it was made in as a sub-graph.
	 * Null when Graph's outer is no such graph or node.
	 */
	UEdGraph* HoldingGraph(const UEdGraph* Graph)
	{
		// This is GetChildGraphs read upwards: each kind of link followed there has its
		// counterpart here, and a new kind must be added to both.
		UObject* Outer = Graph->GetOuter();
		if (UEdGraph* OuterGraph = Cast<UEdGraph>(Outer))
		{
			// Being the outer is not enough; a graph taken out of SubGraphs can keep its old outer
			// and would no longer be reached from above.
			return OuterGraph->SubGraphs.Contains(Graph) ? OuterGraph : nullptr;
		}
		const UEdGraphNode* Node = Cast<UEdGraphNode>(Outer);
		UEdGraph* NodeGraph = Node ? Node->GetGraph() : nullptr;
		if (!NodeGraph)
		{
			return nullptr;
		}
		bool bOwned = false;
		if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node))
		{
			bOwned = Machine->EditorStateMachineGraph == Graph;
		}
		else if (const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node))
		{
			bOwned = Transition->BoundGraph == Graph || Transition->CustomTransitionGraph == Graph;
		}
		else if (const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node))
		{
			bOwned = State->GetBoundGraph() == Graph;
		}
		// The conditional applies to the whole "or". A graph counts as held when its node owns it
		// and is still in the node list, or when the node's graph lists it as a sub-graph, as can
		// happen for graphs created inside a node.
		return (bOwned && NodeGraph->Nodes.Contains(Node)) || NodeGraph->SubGraphs.Contains(Graph) ? NodeGraph : nullptr;
	}

	FString StateName(const UAnimStateNodeBase* State)
	{
		// A transition that has lost an end gives an empty name, which no non-empty endpoint
		// matches.
		return State ? State->GetStateName() : FString();
	}

	/** Whether the transition leads from a state named Source to one named Target, names compared as addresses compare them. */
	bool TransitionJoinsStates(const UAnimStateTransitionNode* Transition, const FString& Source, const FString& Target)
	{
		return MatchesNormalized(StateName(Transition->GetPreviousState()), Source) && MatchesNormalized(StateName(Transition->GetNextState()), Target);
	}

	/** A transition "From->To", with an optional "#n" occurrence and "@blend" suffix, in one state machine. */
	UEdGraph* ResolveEndpointInSM(UEdGraph* Graph, const FString& Endpoint, TArray<FString>* OutCandidates)
	{
		// The text is peeled from the right. "Idle->Run#2@blend" gives source "Idle", then drops
		// "@blend" to leave "Run#2", then takes 2 as the occurrence and leaves "Run". The blend
		// suffix must therefore be removed before the number is looked for.
		const int32 Arrow = Endpoint.Find(TEXT("->"), ESearchCase::CaseSensitive);
		if (Arrow == INDEX_NONE)
		{
			return nullptr;
		}
		const FString Source = Endpoint.Left(Arrow).TrimStartAndEnd();
		FString Target = Endpoint.Mid(Arrow + 2).TrimStartAndEnd();

		bool bWantBlend = false;
		int32 At = INDEX_NONE;
		// Any other text after an "@" is left in place as part of the state's name.
		if (Target.FindLastChar(TEXT('@'), At) && Target.Mid(At + 1).TrimStartAndEnd().ToLower() == TEXT("blend"))
		{
			bWantBlend = true;
			Target = Target.Left(At).TrimStartAndEnd();
		}
		// A flag of its own: every number, "-1" included, is an index, and one below 1 finds nothing.
		bool bHasOccurrence = false;
		int32 Occurrence = 0;
		int32 Hash = INDEX_NONE;
		if (Target.FindLastChar(TEXT('#'), Hash))
		{
			const FString Number = Target.Mid(Hash + 1).TrimStartAndEnd();
			// A "#" followed by something other than a number stays in the name, so a state called
			// "Run#fast" can still be addressed.
			if (!Number.IsEmpty() && Number.IsNumeric())
			{
				bHasOccurrence = true;
				Occurrence = FCString::Atoi(*Number);
				Target = Target.Left(Hash).TrimStartAndEnd();
			}
		}
		if (Source.IsEmpty() || Target.IsEmpty() || !Cast<UAnimationStateMachineGraph>(Graph))
		{
			return nullptr;
		}

		TArray<UAnimStateTransitionNode*> Matches;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node);
			if (Transition && TransitionJoinsStates(Transition, Source, Target))
			{
				Matches.Add(Transition);
			}
		}
		const UAnimStateTransitionNode* Chosen = nullptr;
		if (bHasOccurrence)
		{
			// Occurrences count from 1 in the order of the graph's node list, hence the step down
			// to the array index.
			Chosen = Occurrence >= 1 && Occurrence <= Matches.Num() ? Matches[Occurrence - 1] : nullptr;
		}
		else if (Matches.Num() == 1)
		{
			Chosen = Matches[0];
		}
		else if (Matches.Num() > 1 && OutCandidates)
		{
			// Without a number, several matches decide nothing. Each is offered with its own "#n",
			// which this function accepts when it is passed back.
			for (int32 Index = 1; Index <= Matches.Num(); ++Index)
			{
				OutCandidates->Add(FString::Printf(TEXT("%s->%s#%d"), *Source, *Target, Index));
			}
		}
		if (!Chosen)
		{
			return nullptr;
		}
		// A transition without a custom blend graph gives null here, which the caller sees as not
		// found.
		return bWantBlend ? Chosen->CustomTransitionGraph.Get() : Chosen->BoundGraph.Get();
	}

	void SortIgnoringCase(TArray<FString>& Texts)
	{
		Texts.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	}

	/**
	 * "From->To" of a transition's rule graph within its state machine, "#n" added when several transitions join
	 * the same two states and "@blend" for its custom blend graph; empty for any other graph and for a transition
	 * that has lost an end (no endpoint address reaches it).
	 */
	FString GraphEndpointAddress(const UEdGraph* Graph)
	{
		const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Graph->GetOuter());
		const bool bBlend = Transition && Transition->CustomTransitionGraph == Graph;
		// The outer alone does not prove the link: the transition must still point at this graph
		// as its rule or its blend graph.
		if (!Transition || (!bBlend && Transition->BoundGraph != Graph) || !Transition->GetGraph())
		{
			return FString();
		}
		const FString Source = StateName(Transition->GetPreviousState());
		const FString Target = StateName(Transition->GetNextState());
		if (Source.IsEmpty() || Target.IsEmpty())
		{
			return FString();
		}
		int32 Count = 0;
		int32 Position = 0;
		for (const UEdGraphNode* Node : Transition->GetGraph()->Nodes)
		{
			const UAnimStateTransitionNode* Each = Cast<UAnimStateTransitionNode>(Node);
			if (Each && TransitionJoinsStates(Each, Source, Target))
			{
				// Counts matches in the same node order and with the same comparison as
				// ResolveEndpointInSM, so "#n" leads back to this transition. If this is the
				// second of three, Count ends at 3 and Position at 2.
				Position = Each == Transition ? Count + 1 : Position;
				++Count;
			}
		}
		FString Address = FString::Printf(TEXT("%s->%s"), *Source, *Target);
		if (Count >= 2)
		{
			Address += FString::Printf(TEXT("#%d"), Position);
		}
		return bBlend ? Address + TEXT("@blend") : Address;
	}

	/**
	 * For each graph, an address the lookup takes back to it (a transition's graphs by their endpoints, since every
	 * rule graph of a machine may carry the same name; any other graph by its path), each address once, sorted.
	 */
	void AppendResolvingAddresses(UBlueprint* Blueprint, const TArray<UEdGraph*>& Graphs, TArray<FString>& OutCandidates)
	{
		// The paths come from one walk over the whole Blueprint, so the cost does not grow with a
		// new walk for each candidate.
		TMap<UEdGraph*, FString> Paths;
		for (UEdGraph* TopLevel : GetTopLevelGraphs(Blueprint))
		{
			OrlixAIUtils::CollectGraphsRecursive(TopLevel, FString(), Paths);
		}
		TArray<FString> Addresses;
		for (UEdGraph* Graph : Graphs)
		{
			const FString Endpoint = GraphEndpointAddress(Graph);
			// A non-empty endpoint proves that the outer is a transition node, so the checked cast
			// holds. The transition's own graph is the state machine whose path goes in front.
			const FString* MachinePath = Endpoint.IsEmpty() ? nullptr : Paths.Find(CastChecked<UAnimStateTransitionNode>(Graph->GetOuter())->GetGraph());
			if (MachinePath)
			{
				// Gives, for example, "AnimGraph/Locomotion/Idle->Run#2", which ResolveGraphPath
				// can follow piece by piece.
				Addresses.AddUnique(*MachinePath + TEXT("/") + Endpoint);
			}
			else if (const FString* Path = Paths.Find(Graph))
			{
				Addresses.AddUnique(*Path);
			}
		}
		SortIgnoringCase(Addresses);
		OutCandidates.Append(Addresses);
	}

	/**
	 * The graphs whose names match Piece in normalised form, each once; when several do, those named exactly as
	 * written (letter case aside) take precedence, so that every one of a set of look-alike names stays addressable.
	 */
	TArray<UEdGraph*> MatchGraphNamePiece(const TArray<UEdGraph*>& Graphs, const FString& Piece)
	{
		TArray<UEdGraph*> Matches;
		for (UEdGraph* Graph : Graphs)
		{
			if (Graph && MatchesNormalized(Graph->GetName(), Piece))
			{
				Matches.AddUnique(Graph);
			}
		}
		// "Jump Up" and "Jump_Up" are alike once normalised, so either piece matches both graphs.
		// Asking for "Jump_Up" then narrows the result to the one spelt that way; "jump-up"
		// matches neither.
		const TArray<UEdGraph*> Exact = Matches.FilterByPredicate([&Piece](const UEdGraph* Graph) { return Graph->GetName().Equals(Piece, ESearchCase::IgnoreCase); });
		return Exact.IsEmpty() ? Matches : Exact;
	}

	/**
	 * "Top/Child/.../From->To": a top-level graph, then child graphs (or a transition) piece by piece. A piece that
	 * several graphs answer to makes the path ambiguous: null, and their addresses as candidates.
	 */
	UEdGraph* ResolveGraphPath(UBlueprint* Blueprint, const FString& Path, TArray<FString>* OutCandidates)
	{
		TArray<FString> Pieces;
		// Empty pieces are dropped, so a leading, trailing or doubled slash changes nothing, and a
		// path made only of slashes resolves to null.
		Path.ParseIntoArray(Pieces, TEXT("/"), true);
		UEdGraph* Current = nullptr;
		for (const FString& Piece : Pieces)
		{
			// A transition needs a state machine to be looked up in, so the first piece is always
			// read as a graph name, even when it contains an arrow.
			if (Current && Piece.Contains(TEXT("->"), ESearchCase::CaseSensitive))
			{
				Current = ResolveEndpointInSM(Current, Piece, OutCandidates);
			}
			else
			{
				const TArray<UEdGraph*> Matches = MatchGraphNamePiece(Current ? GetChildGraphs(Current) : GetTopLevelGraphs(Blueprint), Piece);
				if (Matches.Num() > 1)
				{
					if (OutCandidates)
					{
						AppendResolvingAddresses(Blueprint, Matches, *OutCandidates);
					}
					return nullptr;
				}
				Current = Matches.IsEmpty() ? nullptr : Matches[0];
			}
			if (!Current)
			{
				return nullptr;
			}
		}
		return Current;
	}

	// --- Assets --------------------------------------------------------------------------------------------

	/** The text after the last "/", cut before its first ".", trimmed. */
	FString ShortAssetName(const FString& Path)
	{
		// "/Game/Doors/BP_Door.BP_Door" gives "BP_Door".
		FString Name = Path;
		int32 Slash = INDEX_NONE;
		if (Name.FindLastChar(TEXT('/'), Slash))
		{
			Name = Name.Mid(Slash + 1);
		}
		int32 Dot = INDEX_NONE;
		if (Name.FindChar(TEXT('.'), Dot))
		{
			Name = Name.Left(Dot);
		}
		return Name.TrimStartAndEnd();
	}

	/** The single asset of class T (or a subclass) named ShortName anywhere, loaded; null when none or several. */
	UObject* FindUniqueAssetByShortName(UClass* AssetClass, const FString& ShortName)
	{
		if (ShortName.IsEmpty())
		{
			return nullptr;
		}
		// GetModulePtr returns only a module that is already loaded; without the registry the
		// lookup finds nothing instead of loading it.
		FAssetRegistryModule* Registry = FModuleManager::GetModulePtr<FAssetRegistryModule>(TEXT("AssetRegistry"));
		if (!Registry)
		{
			return nullptr;
		}
		FARFilter Filter;
		Filter.ClassPaths.Add(AssetClass->GetClassPathName());
		Filter.bRecursiveClasses = true;
		TArray<FAssetData> Assets;
		Registry->Get().GetAssets(Filter, Assets);
		UObject* Found = nullptr;
		bool bMatched = false;
		for (const FAssetData& Asset : Assets)
		{
			// Names are compared on the registry's data alone, so only an asset whose name matches
			// gets loaded.
			if (!Asset.AssetName.ToString().Equals(ShortName, ESearchCase::IgnoreCase))
			{
				continue;
			}
			// A second match makes the name ambiguous and ends the search with null, although the
			// first match has been loaded by then.
			if (bMatched)
			{
				return nullptr;
			}
			bMatched = true;
			UObject* Loaded = Asset.GetAsset();
			// A match that fails to load, or loads as another class, still counts as the match and
			// gives null. The type test is also what allows callers to use a static cast.
			Found = Loaded && Loaded->IsA(AssetClass) ? Loaded : nullptr;
		}
		return Found;
	}

	/** The object of class T at the path, else the single T asset of the path's short name. */
	template <typename T>
	T* FindAssetByPathOrName(const FString& Path)
	{
		if (T* Loaded = LoadObject<T>(nullptr, *Path, nullptr, QuietLookupLoadFlags))
		{
			return Loaded;
		}
		// Reached when nothing of type T loads at the path. The folder part is then ignored, so an
		// asset that has moved is still found if its name is unique.
		return static_cast<T*>(FindUniqueAssetByShortName(T::StaticClass(), ShortAssetName(Path)));
	}

	// --- Class names ---------------------------------------------------------------------------------------

	/** Spaces and underscores removed, ends trimmed, lower-cased. */
	FString NameKey(const FString& Text)
	{
		// "Texture Sample", "texture_sample" and "TextureSample" all become "texturesample".
		return Text.Replace(TEXT(" "), TEXT(""), ESearchCase::CaseSensitive).Replace(TEXT("_"), TEXT(""), ESearchCase::CaseSensitive).TrimStartAndEnd().ToLower();
	}

	FString WithoutExpressionPrefix(const FString& Name)
	{
		FString Result = Name;
		Result.RemoveFromStart(TEXT("MaterialExpression"), ESearchCase::IgnoreCase);
		return Result;
	}

	/** Exact match, else the only prefix match, else the only substring match; suggestions when that does not decide. */
	UClass* RankClasses(const FString& Query, const TArray<UClass*>& Candidates, TFunctionRef<FString(const UClass*)> DisplayName, TArray<FString>* OutSuggestions)
	{
		// Names are compared by their keys, while suggestions use the display names. A query made
		// only of spaces and underscores has an empty key, which every name would contain, so it
		// is refused first.
		const FString QueryKey = NameKey(Query);
		if (QueryKey.IsEmpty())
		{
			return nullptr;
		}
		int32 ExactCount = 0;
		UClass* Exact = nullptr;
		TArray<UClass*> Prefixed;
		TArray<UClass*> Containing;
		for (UClass* Candidate : Candidates)
		{
			const FString Key = NameKey(DisplayName(Candidate));
			if (Key.IsEmpty())
			{
				continue;
			}
			if (Key == QueryKey)
			{
				// Different classes can share a key once underscores are removed. Counting them
				// lets two exact matches be treated as undecided instead of letting the last one
				// win.
				++ExactCount;
				Exact = Candidate;
			}
			else if (Key.StartsWith(QueryKey, ESearchCase::CaseSensitive))
			{
				Prefixed.Add(Candidate);
			}
			else if (Key.Contains(QueryKey, ESearchCase::CaseSensitive))
			{
				Containing.Add(Candidate);
			}
		}
		if (ExactCount == 1)
		{
			return Exact;
		}
		// For the query "text", a lone "TextBlock" beats any number of names such as
		// "RichTextBlock", because a prefix match outranks a substring match. Two names starting
		// with "text" decide nothing.
		if (ExactCount == 0 && Prefixed.Num() == 1)
		{
			return Prefixed[0];
		}
		if (ExactCount == 0 && Prefixed.IsEmpty() && Containing.Num() == 1)
		{
			return Containing[0];
		}
		if (OutSuggestions)
		{
			// Substring matches are suggested only when no name starts with the query, which keeps
			// the list close to what was typed.
			for (const UClass* Suggested : Prefixed.IsEmpty() ? Containing : Prefixed)
			{
				OutSuggestions->Add(DisplayName(Suggested));
			}
		}
		return nullptr;
	}

	// --- Pin types -----------------------------------------------------------------------------------------

	void SetError(FString* OutError, FString Message)
	{
		if (OutError)
		{
			*OutError = MoveTemp(Message);
		}
	}

	/**
	 * An object of class T at a path (an object path, or a package path for its main asset; loaded when it is only on
	 * disk), or by short name in the listed script packages.
	 */
	template <typename T>
	T* FindObjectByPathOrShortName(const FString& PathOrName, const TArray<FString>& Packages, FString* OutError, const TCHAR* Label)
	{
		// A slash marks a path. A path that fails is reported at once and is not retried as a
		// short name.
		if (PathOrName.Contains(TEXT("/"), ESearchCase::CaseSensitive))
		{
			if (T* Found = LoadObject<T>(nullptr, *PathOrName, nullptr, QuietLookupLoadFlags))
			{
				return Found;
			}
			SetError(OutError, FString::Printf(TEXT("%s not found: %s"), Label, *PathOrName));
			return nullptr;
		}
		for (const FString& Package : Packages)
		{
			// Only finds objects already in memory, under a full name such as
			// "/Script/Engine.Actor". The packages are tried in the order listed, so an earlier
			// one wins when both hold the name.
			if (T* Found = static_cast<T*>(StaticFindObject(T::StaticClass(), nullptr, *(Package + TEXT(".") + PathOrName))))
			{
				return Found;
			}
		}
		SetError(OutError, FString::Printf(TEXT("%s not found by short name: %s"), Label, *PathOrName));
		return nullptr;
	}

	/** The text between "<word><" and the final ">", when the text is such a container (any case). */
	bool SplitContainer(const FString& Trimmed, const FString& Lower, std::initializer_list<const TCHAR*> Words, FString& OutInner)
	{
		// Lower must be Trimmed in lower case: the opening word is tested on Lower, but the inner
		// text is cut from Trimmed, so that the case of paths is kept.
		if (!Trimmed.EndsWith(TEXT(">"), ESearchCase::CaseSensitive))
		{
			return false;
		}
		for (const TCHAR* Word : Words)
		{
			const FString Opening = FString(Word) + TEXT("<");
			if (Lower.StartsWith(Opening, ESearchCase::CaseSensitive) && Trimmed.Len() >= Opening.Len() + 1)
			{
				// For "array<int>" the opening is 6 of 10 characters, so 10 - 6 - 1 leaves the 3
				// of "int". An empty "array<>" gives empty inner text, which ParsePinType then
				// reports.
				OutInner = Trimmed.Mid(Opening.Len(), Trimmed.Len() - Opening.Len() - 1).TrimStartAndEnd();
				return true;
			}
		}
		return false;
	}

	/**
	 * The pin type a type text names. Container is the text of the container being read, or empty at the top: a pin
	 * type holds one container level (a map's value is a plain terminal type), so a container inside a container
	 * is refused rather than flattened into one level.
	 */
	FEdGraphPinType ParsePinType(const FString& TypeString, FString* OutError, const FString& Container)
	{
		// Failure is signalled by a returned pin type whose category is None, with the message in
		// OutError. Recursive calls depend on this, so each failing branch returns a default
		// FEdGraphPinType.
		const FString Trimmed = TypeString.TrimStartAndEnd();
		if (Trimmed.IsEmpty())
		{
			SetError(OutError, TEXT("Type string is empty"));
			return FEdGraphPinType();
		}
		const FString Lower = Trimmed.ToLower();

		FString Inner;
		const bool bArray = SplitContainer(Trimmed, Lower, {TEXT("array"), TEXT("tarray")}, Inner);
		// "array<int>[]" does not end in ">", so it is read as a suffix array whose element is
		// "array<int>"; the recursive call then refuses that element as a nested container.
		const bool bSuffixArray = !bArray && Trimmed.EndsWith(TEXT("[]"), ESearchCase::CaseSensitive);
		const bool bSet = !bArray && !bSuffixArray && SplitContainer(Trimmed, Lower, {TEXT("set"), TEXT("tset")}, Inner);
		const bool bMap = !bArray && !bSuffixArray && !bSet && SplitContainer(Trimmed, Lower, {TEXT("map"), TEXT("tmap")}, Inner);
		// Container is non-empty only in a recursive call, so this is where the limit of one
		// container level is enforced.
		if ((bArray || bSuffixArray || bSet || bMap) && !Container.IsEmpty())
		{
			SetError(OutError, FString::Printf(TEXT("A container cannot hold another container ('%s' inside '%s'); hold the inner one in a structure instead"),
				*Trimmed, *Container));
			return FEdGraphPinType();
		}
		auto AsContainer = [&](const FString& ElementText, EPinContainerType ContainerType) {
			// Passing Trimmed as the container makes the recursive call refuse a nested one. A
			// failed element has already set the error, so only the empty type is passed on.
			FEdGraphPinType Element = ParsePinType(ElementText, OutError, Trimmed);
			if (Element.PinCategory.IsNone())
			{
				return FEdGraphPinType();
			}
			Element.ContainerType = ContainerType;
			return Element;
		};
		if (bArray)
		{
			return AsContainer(Inner, EPinContainerType::Array);
		}
		if (bSuffixArray)
		{
			return AsContainer(Trimmed.LeftChop(2).TrimStartAndEnd(), EPinContainerType::Array);
		}
		if (bSet)
		{
			return AsContainer(Inner, EPinContainerType::Set);
		}
		if (bMap)
		{
			int32 Comma = INDEX_NONE;
			int32 Nesting = 0;
			for (int32 Index = 0; Index < Inner.Len() && Comma == INDEX_NONE; ++Index)
			{
				const TCHAR Char = Inner[Index];
				// Tracks the angle brackets so that only a comma at the outer level splits key
				// from value. In "map<int,int>,string" the comma at index 7 lies at depth 1 and
				// the one at index 12 is taken, so the key is reported as a nested container and
				// not as broken text.
				Nesting += Char == TEXT('<') ? 1 : Char == TEXT('>') ? -1 : 0;
				if (Char == TEXT(',') && Nesting == 0)
				{
					Comma = Index;
				}
			}
			if (Comma == INDEX_NONE)
			{
				SetError(OutError, FString::Printf(TEXT("map needs 'key,value' (e.g. map<int,string>): %s"), *Trimmed));
				return FEdGraphPinType();
			}
			FEdGraphPinType Key = ParsePinType(Inner.Left(Comma).TrimStartAndEnd(), OutError, Trimmed);
			if (Key.PinCategory.IsNone())
			{
				return FEdGraphPinType();
			}
			const FEdGraphPinType Value = ParsePinType(Inner.Mid(Comma + 1).TrimStartAndEnd(), OutError, Trimmed);
			if (Value.PinCategory.IsNone())
			{
				return FEdGraphPinType();
			}
			// A map pin is described by its key's type; the value's type goes into PinValueType.
			Key.ContainerType = EPinContainerType::Map;
			Key.PinValueType = FEdGraphTerminalType::FromPinType(Value);
			return Key;
		}

		FEdGraphPinType Result;
		struct FKeyword
		{
			const TCHAR* Text;
			FName Category;
			FName SubCategory;
		};
		// Float and double share the real category and differ only in the sub-category, so a float
		// entry without one would lose its precision.
		const FKeyword Keywords[] = {
			{TEXT("bool"), UEdGraphSchema_K2::PC_Boolean, NAME_None},
			{TEXT("byte"), UEdGraphSchema_K2::PC_Byte, NAME_None},
			{TEXT("int"), UEdGraphSchema_K2::PC_Int, NAME_None},
			{TEXT("int64"), UEdGraphSchema_K2::PC_Int64, NAME_None},
			{TEXT("float"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float},
			{TEXT("double"), UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Double},
			{TEXT("string"), UEdGraphSchema_K2::PC_String, NAME_None},
			{TEXT("name"), UEdGraphSchema_K2::PC_Name, NAME_None},
			{TEXT("text"), UEdGraphSchema_K2::PC_Text, NAME_None},
		};
		for (const FKeyword& Keyword : Keywords)
		{
			if (Lower == Keyword.Text)
			{
				Result.PinCategory = Keyword.Category;
				Result.PinSubCategory = Keyword.SubCategory;
				return Result;
			}
		}

		int32 Colon = INDEX_NONE;
		// What is not a keyword must read "kind:path". For example, "object:Actor" splits into
		// "object" and "Actor", and the short name is then looked up as "/Script/Engine.Actor".
		if (!Trimmed.FindChar(TEXT(':'), Colon))
		{
			SetError(OutError, FString::Printf(TEXT("Unrecognized type string: %s"), *Trimmed));
			return FEdGraphPinType();
		}
		// Only the kind is lower-cased; the path keeps the case it was written in, also for error
		// messages.
		const FString Kind = Trimmed.Left(Colon).ToLower().TrimStartAndEnd();
		const FString Path = Trimmed.Mid(Colon + 1).TrimStartAndEnd();
		if (Path.IsEmpty())
		{
			SetError(OutError, FString::Printf(TEXT("Missing path after '%s:'"), *Kind));
			return FEdGraphPinType();
		}
		// The order in each list is the search order for short names. Types from other packages
		// have to be given by path.
		static const TArray<FString> ClassPackages = {TEXT("/Script/Engine"), TEXT("/Script/CoreUObject")};
		static const TArray<FString> StructPackages = {TEXT("/Script/CoreUObject"), TEXT("/Script/Engine")};
		static const TArray<FString> EnumPackages = {TEXT("/Script/Engine")};
		UObject* SubCategoryObject = nullptr;
		if (Kind == TEXT("object") || Kind == TEXT("softobject") || Kind == TEXT("class"))
		{
			SubCategoryObject = FindObjectByPathOrShortName<UClass>(Path, ClassPackages, OutError, TEXT("Class"));
			// The category is filled in even when the lookup failed; the null test below discards
			// such a result before it is returned.
			Result.PinCategory = Kind == TEXT("object") ? UEdGraphSchema_K2::PC_Object
				: Kind == TEXT("softobject")           ? UEdGraphSchema_K2::PC_SoftObject
													   : UEdGraphSchema_K2::PC_Class;
		}
		else if (Kind == TEXT("struct"))
		{
			SubCategoryObject = FindObjectByPathOrShortName<UScriptStruct>(Path, StructPackages, OutError, TEXT("Struct"));
			Result.PinCategory = UEdGraphSchema_K2::PC_Struct;
		}
		else if (Kind == TEXT("enum"))
		{
			SubCategoryObject = FindObjectByPathOrShortName<UEnum>(Path, EnumPackages, OutError, TEXT("Enum"));
			// An enum pin is a byte pin whose sub-category object is the enum.
			Result.PinCategory = UEdGraphSchema_K2::PC_Byte;
		}
		else
		{
			SetError(OutError, FString::Printf(TEXT("Unrecognized type string: %s"), *Trimmed));
			return FEdGraphPinType();
		}
		if (!SubCategoryObject)
		{
			// The lookup has already written its own message, so none is set here.
			return FEdGraphPinType();
		}
		Result.PinSubCategoryObject = SubCategoryObject;
		return Result;
	}
}

UBlueprint* OrlixAIUtils::FindBlueprint(const FString& BlueprintPath)
{
	// The text is tried unchanged first, so a Blueprint whose own name ends in "_C" is found
	// before that ending is taken for the class suffix.
	if (UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, *BlueprintPath, nullptr, QuietLookupLoadFlags))
	{
		return Blueprint;
	}
	FString WithoutClassSuffix = BlueprintPath;
	if (WithoutClassSuffix.EndsWith(TEXT("_C"), ESearchCase::IgnoreCase))
	{
		// A generated class path such as "/Game/BP_Door.BP_Door_C" becomes the path of its
		// Blueprint, "/Game/BP_Door.BP_Door".
		WithoutClassSuffix.LeftChopInline(2);
	}
	if (UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, *WithoutClassSuffix, nullptr, QuietLookupLoadFlags))
	{
		return Blueprint;
	}
	return static_cast<UBlueprint*>(FindUniqueAssetByShortName(UBlueprint::StaticClass(), ShortAssetName(WithoutClassSuffix)));
}

UEdGraph* OrlixAIUtils::FindAnimGraph(UBlueprint* Blueprint)
{
	// The cast also covers a null Blueprint, so callers need not test for one.
	if (!Cast<UAnimBlueprint>(Blueprint))
	{
		return nullptr;
	}
	UEdGraph* FirstAnimationGraph = nullptr;
	for (UEdGraph* Graph : Blueprint->FunctionGraphs)
	{
		if (!Cast<UAnimationGraph>(Graph))
		{
			continue;
		}
		// Several function graphs can be animation graphs. The one named "AnimGraph" wins wherever
		// it stands in the list; the first of the others serves only when there is none.
		if (Graph->GetName().Equals(TEXT("AnimGraph"), ESearchCase::IgnoreCase))
		{
			return Graph;
		}
		if (!FirstAnimationGraph)
		{
			FirstAnimationGraph = Graph;
		}
	}
	return FirstAnimationGraph;
}

void OrlixAIUtils::CollectGraphsRecursive(UEdGraph* Graph, const FString& ParentPath, TMap<UEdGraph*, FString>& OutGraphPaths)
{
	// The output map is also the record of visited graphs. It ends the recursion if graphs refer
	// to each other, and a graph reachable in two ways keeps the path found first.
	if (!Graph || OutGraphPaths.Contains(Graph))
	{
		return;
	}
	const FString Path = ParentPath.IsEmpty() ? Graph->GetName() : ParentPath + TEXT("/") + Graph->GetName();
	OutGraphPaths.Add(Graph, Path);
	for (UEdGraph* Child : GetChildGraphs(Graph))
	{
		CollectGraphsRecursive(Child, Path, OutGraphPaths);
	}
}

FString OrlixAIUtils::GraphPathBelow(UEdGraph* Top, UEdGraph* Graph)
{
	if (!Top || !Graph)
	{
		return FString();
	}
	// Climbed from Graph through the graphs that hold it, so that a machine of thousands of states is not walked.
	TArray<const UEdGraph*> Chain = {Graph};
	// Chain runs from Graph up to Top. If both are the same graph the loop does not run, and the
	// result is just its name.
	while (Chain.Last() != Top)
	{
		const UEdGraph* Holder = HoldingGraph(Chain.Last());
		if (!Holder)
		{
			// Not held through its outers: only the walk down from Top tells where, if anywhere, it is.
			TMap<UEdGraph*, FString> Paths;
			CollectGraphsRecursive(Top, FString(), Paths);
			const FString* Path = Paths.Find(Graph);
			return Path ? *Path : FString();
		}
		Chain.Add(Holder);
	}
	FString Path;
	// The chain was gathered from the bottom up, so it is read backwards to put Top's name first;
	// the slash is left out after the last name.
	for (int32 Index = Chain.Num() - 1; Index >= 0; --Index)
	{
		Path += Chain[Index]->GetName();
		if (Index > 0)
		{
			Path += TEXT("/");
		}
	}
	return Path;
}

// Chooses the search by the form of the text: empty for the default graph, a slash for a path, an
// arrow for a transition, anything else for a plain name. Ambiguity gives null.
UEdGraph* OrlixAIUtils::FindGraph(UBlueprint* Blueprint, const FString& GraphName, TArray<FString>* OutCandidates)
{
	if (!Blueprint)
	{
		return nullptr;
	}
	if (GraphName.IsEmpty())
	{
		// An Animation Blueprint's default is its animation graph; for others, or when it has
		// none, it is the first event graph page.
		if (UEdGraph* AnimGraph = FindAnimGraph(Blueprint))
		{
			return AnimGraph;
		}
		return Blueprint->UbergraphPages.IsEmpty() ? nullptr : Blueprint->UbergraphPages[0].Get();
	}
	// Must be tested before the arrow, because a path may end in a transition, as in
	// "AnimGraph/Locomotion/Idle->Run".
	if (GraphName.Contains(TEXT("/"), ESearchCase::CaseSensitive))
	{
		return ResolveGraphPath(Blueprint, GraphName, OutCandidates);
	}
	if (GraphName.Contains(TEXT("->"), ESearchCase::CaseSensitive))
	{
		UEdGraph* AnimGraph = FindAnimGraph(Blueprint);
		if (!AnimGraph)
		{
			return nullptr;
		}
		// A bare transition names no state machine, so each machine below the animation graph is
		// asked in turn, nested ones included.
		TMap<UEdGraph*, FString> Below;
		CollectGraphsRecursive(AnimGraph, FString(), Below);
		TArray<UEdGraph*> Results;
		TArray<FString> Gathered;
		for (const TPair<UEdGraph*, FString>& Entry : Below)
		{
			if (!Cast<UAnimationStateMachineGraph>(Entry.Key))
			{
				continue;
			}
			TArray<FString> Candidates;
			if (UEdGraph* Found = ResolveEndpointInSM(Entry.Key, GraphName, &Candidates))
			{
				Results.AddUnique(Found);
			}
			Gathered.Append(Candidates);
		}
		// Exactly one machine must answer. The same two state names joined in two machines leave
		// the request undecided, and a full path is needed.
		if (Results.Num() == 1)
		{
			return Results[0];
		}
		if (Results.IsEmpty() && OutCandidates && !Gathered.IsEmpty())
		{
			// Map order is no order to show a reader, so the gathered addresses are sorted first.
			SortIgnoringCase(Gathered);
			OutCandidates->Append(Gathered);
		}
		return nullptr;
	}

	// A top-level graph with the very name wins at once, even if a nested graph has the same name.
	// Only without one are all levels compared in normalised form.
	const TArray<UEdGraph*> TopLevel = GetTopLevelGraphs(Blueprint);
	for (UEdGraph* Graph : TopLevel)
	{
		if (Graph && Graph->GetName().Equals(GraphName, ESearchCase::IgnoreCase))
		{
			return Graph;
		}
	}
	TMap<UEdGraph*, FString> All;
	for (UEdGraph* Graph : TopLevel)
	{
		// One map is shared by these calls, so a graph reachable from two top-level graphs is
		// entered once and cannot look like two matches.
		CollectGraphsRecursive(Graph, FString(), All);
	}
	TArray<UEdGraph*> Matches;
	for (const TPair<UEdGraph*, FString>& Entry : All)
	{
		if (MatchesNormalized(Entry.Key->GetName(), GraphName))
		{
			Matches.Add(Entry.Key);
		}
	}
	if (Matches.Num() == 1)
	{
		return Matches[0];
	}
	if (Matches.Num() > 1 && OutCandidates)
	{
		AppendResolvingAddresses(Blueprint, Matches, *OutCandidates);
	}
	return nullptr;
}

UEdGraphPin* OrlixAIUtils::GetStateEntryOutputPin(UAnimStateEntryNode* EntryNode)
{
	// Takes the node's first pin as its output; a missing node, or one whose pins are not yet
	// allocated, gives null.
	return EntryNode && !EntryNode->Pins.IsEmpty() ? EntryNode->Pins[0] : nullptr;
}

FEdGraphPinType OrlixAIUtils::ParsePinTypeString(const FString& TypeString, FString* OutError)
{
	// The empty container text marks the top level, where a container is still allowed.
	return ParsePinType(TypeString, OutError, FString());
}

UMaterialInterface* OrlixAIUtils::FindMaterialInterface(const FString& MaterialPath)
{
	return FindAssetByPathOrName<UMaterialInterface>(MaterialPath);
}

UMaterial* OrlixAIUtils::FindMaterial(const FString& MaterialPath)
{
	if (UMaterial* Material = FindAssetByPathOrName<UMaterial>(MaterialPath))
	{
		return Material;
	}
	// The second search covers all material interfaces. The cast turns a material instance into
	// null, so an instance's parent is not returned in its place.
	return Cast<UMaterial>(FindMaterialInterface(MaterialPath));
}

UMaterialFunction* OrlixAIUtils::FindMaterialFunction(const FString& FunctionPath)
{
	return FindAssetByPathOrName<UMaterialFunction>(FunctionPath);
}

UWidgetBlueprint* OrlixAIUtils::FindWidgetBlueprint(const FString& BlueprintPath)
{
	// The name search counts every kind of Blueprint. A short name shared by a widget Blueprint
	// and another one is therefore ambiguous and gives null; a path avoids this.
	return Cast<UWidgetBlueprint>(FindBlueprint(BlueprintPath));
}

UClass* OrlixAIUtils::ResolveMaterialExpressionClass(const FString& NodeName, TArray<FString>* OutSuggestions)
{
	const FString Query = WithoutExpressionPrefix(NodeName.TrimStartAndEnd());
	TArray<UClass*> Derived;
	// Lists classes now in memory, indirect subclasses included, so expressions of a module that
	// is not loaded cannot be found.
	GetDerivedClasses(UMaterialExpression::StaticClass(), Derived, true);
	TArray<UClass*> Candidates;
	for (UClass* Class : Derived)
	{
		// The last flag marks classes left behind by a reload or recompile; these would otherwise
		// appear beside their replacement under a similar name.
		if (Class && !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists))
		{
			Candidates.Add(Class);
		}
	}
	// The prefix is taken off both the query and the class names, so "Add" and
	// "MaterialExpressionAdd" meet at the same key. Suggestions show the short form.
	return RankClasses(Query, Candidates, [](const UClass* Class) { return WithoutExpressionPrefix(Class->GetName()); }, OutSuggestions);
}

UClass* OrlixAIUtils::ResolveWidgetClass(const FString& ClassName, TArray<FString>* OutSuggestions)
{
	const FString Trimmed = ClassName.TrimStartAndEnd();
	if (Trimmed.IsEmpty())
	{
		return nullptr;
	}
	if (Trimmed.StartsWith(TEXT("/"), ESearchCase::CaseSensitive))
	{
		// A path must name a Blueprint, and its generated class is what gets returned. The result
		// is null when the Blueprint has not produced a class or the class is not a widget; no
		// name search follows.
		const UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, *Trimmed, nullptr, QuietLookupLoadFlags);
		UClass* Generated = Blueprint ? Blueprint->GeneratedClass.Get() : nullptr;
		return Generated && Generated->IsChildOf(UWidget::StaticClass()) ? Generated : nullptr;
	}
	TArray<UClass*> Candidates;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		// Leaves out classes that cannot or should not be placed. UUserWidget itself is excluded
		// by identity, while its subclasses remain candidates.
		if (Class->IsChildOf(UWidget::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Hidden | CLASS_Deprecated | CLASS_NewerVersionExists)
			&& !Class->HasMetaData(TEXT("HideDropdown")) && Class != UUserWidget::StaticClass())
		{
			Candidates.Add(Class);
		}
	}
	return RankClasses(Trimmed, Candidates, [](const UClass* Class) { return Class->GetName(); }, OutSuggestions);
}

int32 OrlixAIUtils::SaturateToInt32(double Value)
{
	// NaN fails every comparison, so a clamp cannot be relied on to bring it into range; it has to
	// be caught first.
	if (FMath::IsNaN(Value))
	{
		return 0;
	}
	// Converting a double outside the int32 range is undefined in C++, so the clamp must precede
	// the cast: 3000000000.0 gives 2147483647, and 2.9 gives 2.
	return static_cast<int32>(FMath::Clamp<double>(Value, MIN_int32, MAX_int32));
}

// Returns the lower-cased host without user info or port, or an empty string when there is no
// "://". It takes any scheme and does not validate the rest, unlike ParseHttpUrl.
FString OrlixAIUtils::UrlHost(const FString& Url)
{
	int32 SchemeEnd = Url.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (SchemeEnd == INDEX_NONE)
	{
		return FString();
	}
	FString Authority = Url.Mid(SchemeEnd + 3);
	int32 AuthorityEnd = Authority.Len();
	for (int32 Index = 0; Index < Authority.Len(); ++Index)
	{
		if (Authority[Index] == TCHAR('/') || Authority[Index] == TCHAR('?') || Authority[Index] == TCHAR('#'))
		{
			AuthorityEnd = Index;
			break;
		}
	}
	Authority.LeftInline(AuthorityEnd);
	int32 At = INDEX_NONE;
	// Everything up to the last "@" is user info. It is removed before the port, because a
	// password can be set off by a colon as well.
	if (Authority.FindLastChar(TCHAR('@'), At))
	{
		Authority.RightChopInline(At + 1);
	}
	// The colons within brackets belong to an IPv6 address, so this form returns before the port
	// is cut. The brackets are kept, and a missing closing one gives an empty host.
	if (Authority.StartsWith(TEXT("[")))
	{
		int32 Close = INDEX_NONE;
		return Authority.FindChar(TCHAR(']'), Close) ? Authority.Left(Close + 1).ToLower() : FString();
	}
	int32 Colon = INDEX_NONE;
	if (Authority.FindChar(TCHAR(':'), Colon))
	{
		Authority.LeftInline(Colon);
	}
	return Authority.ToLower();
}

// Accepts only http and https and returns false for anything it cannot read in a single way.
// OutTarget is written only at the end, so a refused URL leaves it as it was.
bool OrlixAIUtils::ParseHttpUrl(const FString& Url, FHttpUrlTarget& OutTarget)
{
	for (const TCHAR Character : Url)
	{
		// Refuses spaces, control characters and DEL anywhere in the URL, since programs differ in
		// whether they strip, encode or stop at them.
		if (Character <= 0x20 || Character == 0x7F)
		{
			return false;
		}
	}
	int32 SchemeEnd = 0;
	// The test for below 128 keeps IsAlnum from accepting letters outside ASCII as part of a
	// scheme.
	while (SchemeEnd < Url.Len() && ((Url[SchemeEnd] < 128 && FChar::IsAlnum(Url[SchemeEnd])) || Url[SchemeEnd] == TCHAR('+') || Url[SchemeEnd] == TCHAR('-')
			   || Url[SchemeEnd] == TCHAR('.')))
	{
		++SchemeEnd;
	}
	// Requires a non-empty scheme, then a colon and at least one slash; the length test comes
	// first so that both index reads stay inside the text.
	if (SchemeEnd == 0 || SchemeEnd + 1 >= Url.Len() || Url[SchemeEnd] != TCHAR(':') || Url[SchemeEnd + 1] != TCHAR('/'))
	{
		return false;
	}
	const FString Scheme = Url.Left(SchemeEnd).ToLower();
	if (Scheme != TEXT("http") && Scheme != TEXT("https"))
	{
		return false;
	}
	constexpr int32 MaxSlashesCurlTakes = 3;
	int32 AuthorityStart = SchemeEnd + 1;
	while (AuthorityStart < Url.Len() && Url[AuthorityStart] == TCHAR('/'))
	{
		++AuthorityStart;
	}
	// One, two or three slashes after the colon are accepted and the host starts behind them; a
	// fourth refuses the URL.
	if (AuthorityStart - (SchemeEnd + 1) > MaxSlashesCurlTakes)
	{
		return false;
	}
	int32 AuthorityEnd = AuthorityStart;
	while (AuthorityEnd < Url.Len() && Url[AuthorityEnd] != TCHAR('/') && Url[AuthorityEnd] != TCHAR('?') && Url[AuthorityEnd] != TCHAR('#'))
	{
		++AuthorityEnd;
	}
	FString Authority = Url.Mid(AuthorityStart, AuthorityEnd - AuthorityStart);
	int32 At = INDEX_NONE;
	if (Authority.FindChar(TCHAR('@'), At))
	{
		Authority.RightChopInline(At + 1);
		// A second "@" leaves it open where the user info ends and the host begins, so the URL is
		// refused rather than read one way.
		if (Authority.Contains(TEXT("@"), ESearchCase::CaseSensitive))
		{
			return false;
		}
	}
	FString Host = Authority;
	// In a bracketed IPv6 host the colons are part of the address, so only the other form is cut
	// at its first colon to drop the port.
	if (Authority.StartsWith(TEXT("[")))
	{
		int32 Close = INDEX_NONE;
		Host = Authority.FindChar(TCHAR(']'), Close) ? Authority.Left(Close + 1) : FString();
	}
	else
	{
		int32 Colon = INDEX_NONE;
		if (Authority.FindChar(TCHAR(':'), Colon))
		{
			Host.LeftInline(Colon);
		}
	}
	OutTarget.bHttps = Scheme == TEXT("https");
	OutTarget.Host = Host.ToLower();
	return true;
}

bool OrlixAIUtils::IsSecureOrLoopbackUrl(const FString& Url)
{
	FHttpUrlTarget Target;
	// With https any host passes; with http the host must be a loopback one. The parse has to come
	// first because it fills Target.
	return ParseHttpUrl(Url, Target) && (Target.bHttps || IsLoopbackHost(Target.Host));
}

bool OrlixAIUtils::IsLoopbackHost(const FString& Host)
{
	// The IPv6 form is compared with its brackets, as ParseHttpUrl leaves them in the host.
	if (Host == TEXT("localhost") || Host == TEXT("[::1]"))
	{
		return true;
	}
	if (!Host.StartsWith(TEXT("127.")))
	{
		return false;
	}
	for (const TCHAR Character : Host)
	{
		if (!FChar::IsDigit(Character) && Character != TCHAR('.'))
		{
			return false;
		}
	}
	return true;
}
