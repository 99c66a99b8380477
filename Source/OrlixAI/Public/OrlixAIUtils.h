#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"

class UAnimStateEntryNode;
class UBlueprint;
class UEdGraph;
class UEdGraphNode;
class UMaterial;
class UMaterialFunction;
class UMaterialInterface;
class UWidgetBlueprint;

/**
 * Lookups shared by the tools: the text the model writes for Blueprints, graphs, pin types, materials and widget
 * classes, turned into the editor's objects. None keeps state or logs; a failure is a null result (or, for pin
 * types, a default pin type and an error text), and the calling tool words the error.
 */
namespace OrlixAIUtils
{
	/**
	 * The Blueprint at a path, at a generated-class path (one trailing "_C" dropped), or, through the asset registry,
	 * the single Blueprint asset of that short name in any folder. Null when none or several match.
	 */
	ORLIXAI_API UBlueprint* FindBlueprint(const FString& BlueprintPath);

	/** The anim graph of an Animation Blueprint: its animation graph named "AnimGraph", else its first animation graph. */
	ORLIXAI_API UEdGraph* FindAnimGraph(UBlueprint* Blueprint);

	/**
	 * The graph at an address: "" (the anim graph, else the first event graph page), a plain name (exact, then in
	 * normalised form across nested graphs), a "/" path through nested graphs, or a state-machine transition
	 * "From->To[#n][@blend]". A name or path piece that several graphs answer to is ambiguous: null, and an address
	 * that resolves each of them (a transition's graphs by their endpoints), each once, sorted, appended to
	 * OutCandidates; an ambiguous transition appends its "From->To#n" forms.
	 */
	ORLIXAI_API UEdGraph* FindGraph(UBlueprint* Blueprint, const FString& GraphName, TArray<FString>* OutCandidates = nullptr);

	/** Adds Graph and every graph nested in it to OutGraphPaths, each with its "/"-separated path of graph names. */
	ORLIXAI_API void CollectGraphsRecursive(UEdGraph* Graph, const FString& ParentPath, TMap<UEdGraph*, FString>& OutGraphPaths);

	/** The path CollectGraphsRecursive gives Graph from Top; empty when Graph is not below Top. */
	ORLIXAI_API FString GraphPathBelow(UEdGraph* Top, UEdGraph* Graph);

	/** The output pin of a state machine's entry node, or null. */
	ORLIXAI_API UEdGraphPin* GetStateEntryOutputPin(UAnimStateEntryNode* EntryNode);

	/**
	 * The pin type a type text names: "bool", "byte", "int", "int64", "float", "double", "string", "name", "text",
	 * "object:", "softobject:", "class:", "struct:" or "enum:" with a path or short name, in "array<>", "T[]",
	 * "set<>" or "map<,>". On failure a default pin type, and the reason in OutError when given.
	 */
	ORLIXAI_API FEdGraphPinType ParsePinTypeString(const FString& TypeString, FString* OutError = nullptr);

	/** The material or material instance at a path, or the single one of that short name. */
	ORLIXAI_API UMaterialInterface* FindMaterialInterface(const FString& MaterialPath);
	/** The base material at a path, or the single one of that short name. */
	ORLIXAI_API UMaterial* FindMaterial(const FString& MaterialPath);
	/** The material function at a path, or the single one of that short name. */
	ORLIXAI_API UMaterialFunction* FindMaterialFunction(const FString& FunctionPath);
	/** The Blueprint FindBlueprint finds, when it is a Widget Blueprint. */
	ORLIXAI_API UWidgetBlueprint* FindWidgetBlueprint(const FString& BlueprintPath);

	/**
	 * The material expression class a node name means ("Multiply", "Texture Sample", "MaterialExpressionAdd"):
	 * an exact match of the name, else the only class it begins, else the only class that contains it. When that
	 * does not decide, null, and the classes it begins (else contains) are appended to OutSuggestions.
	 */
	ORLIXAI_API UClass* ResolveMaterialExpressionClass(const FString& NodeName, TArray<FString>* OutSuggestions = nullptr);

	/** A JSON number as int32: truncated toward zero, saturating at the int32 range instead of wrapping; NaN is 0. */
	ORLIXAI_API int32 SaturateToInt32(double Value);

	/**
	 * Where the first unit at or after From that passes UnitTest stands in Chars, Len units long, else Len. Sixteen units
	 * are tested per step, as four words of four, with one branch for all: WordTest sets the high bit of each unit of a
	 * word that passes (it may set it for units after one that passes, never before), and the first unit found is told
	 * from the lowest bit set.
	 */
	template <typename WordTestType, typename UnitTestType>
	int32 FindFirstUnitWhere(const TCHAR* Chars, int32 From, int32 Len, WordTestType WordTest, UnitTestType UnitTest)
	{
		static_assert(sizeof(TCHAR) == 2, "four units of text fill 64 bits");
		constexpr int32 UnitsPerWord = 4;
		constexpr int32 WordsPerStep = 4;
		constexpr int32 BitsPerUnit = 16;
		int32 Index = From;
		for (; Index + WordsPerStep * UnitsPerWord <= Len; Index += WordsPerStep * UnitsPerWord)
		{
			uint64 Words[WordsPerStep];
			FMemory::Memcpy(Words, Chars + Index, sizeof(Words));
			uint64 Found[WordsPerStep];
			for (int32 Word = 0; Word < WordsPerStep; ++Word)
			{
				Found[Word] = WordTest(Words[Word]);
			}
			if ((Found[0] | Found[1] | Found[2] | Found[3]) != 0)
			{
				// Units are in memory order in a word on little-endian machines.
				int32 Word = 0;
				while (Found[Word] == 0)
				{
					++Word;
				}
				return Index + Word * UnitsPerWord + static_cast<int32>(FMath::CountTrailingZeros64(Found[Word])) / BitsPerUnit;
			}
		}
		while (Index < Len && !UnitTest(Chars[Index]))
		{
			++Index;
		}
		return Index;
	}

	/** Where the first of Units at or after From stands in Chars, Len units long, else Len; see FindFirstUnitWhere. */
	template <typename... UnitTypes>
	int32 FindFirstUnit(const TCHAR* Chars, int32 From, int32 Len, UnitTypes... Units)
	{
		// A unit equal to one sought leaves a zero unit behind the XOR; any zero unit sets its high bit here, and a borrow
		// only that of a unit after a zero one.
		const auto SoughtUnits = [Units...](uint64 Word)
		{
			constexpr uint64 Ones = 0x0001000100010001ull;
			constexpr uint64 Highs = 0x8000800080008000ull;
			const auto ZeroUnits = [Word](TCHAR Unit)
			{
				const uint64 Diff = Word ^ (Ones * static_cast<uint16>(Unit));
				return (Diff - Ones) & ~Diff;
			};
			return (ZeroUnits(Units) | ...) & Highs;
		};
		return FindFirstUnitWhere(Chars, From, Len, SoughtUnits, [Units...](TCHAR Ch) { return ((Ch == Units) || ...); });
	}

	/**
	 * Where the first unit below Bound (at most 0x8000) at or after From stands in Chars, Len units long, else Len; see
	 * FindFirstUnitWhere. One test per word finds any of several units that are the only ones below a bound.
	 */
	inline int32 FindFirstUnitBelow(const TCHAR* Chars, int32 From, int32 Len, TCHAR Bound)
	{
		// A unit below Bound borrows when Bound is taken from it and sets its high bit, which it did not have; a borrow
		// reaches only the units after it.
		const auto UnitsBelow = [Bound](uint64 Word)
		{
			constexpr uint64 Ones = 0x0001000100010001ull;
			constexpr uint64 Highs = 0x8000800080008000ull;
			return (Word - Ones * static_cast<uint16>(Bound)) & ~Word & Highs;
		};
		return FindFirstUnitWhere(Chars, From, Len, UnitsBelow, [Bound](TCHAR Ch) { return Ch < Bound; });
	}

	/** The widget class a name means ("button", "TextBlock", a Widget Blueprint's name), ranked as above, or a Widget Blueprint path's class. */
	ORLIXAI_API UClass* ResolveWidgetClass(const FString& ClassName, TArray<FString>* OutSuggestions = nullptr);

	/** The host part of an http(s) URL, lower-cased, with brackets for an IPv6 literal; empty when there is none. */
	ORLIXAI_API FString UrlHost(const FString& Url);

	/** True for localhost, [::1] and any 127.x address: hosts that plain http:// may reach without exposing secrets. */
	ORLIXAI_API bool IsLoopbackHost(const FString& Host);

	/** Where a request to an http or https URL goes. */
	struct FHttpUrlTarget
	{
		bool bHttps = false;
		/** Lower-cased, with brackets for an IPv6 literal; empty when the URL names none. */
		FString Host;
	};

	/**
	 * Reads Url as curl reads it: a scheme is the letters, digits, "+", "-" and "." before ":/", the authority follows
	 * one to three slashes ("http:/host" is http://host) and ends at "/", "?" or "#", and the host follows the user
	 * information. False unless the scheme is http or https, and for what curl refuses or reads another way: no scheme
	 * (curl then guesses plain http), four slashes or more, two "@" in the authority, white space, control characters.
	 */
	ORLIXAI_API bool ParseHttpUrl(const FString& Url, FHttpUrlTarget& OutTarget);

	/** True when a request to Url keeps what it carries off the network in clear: https, or plain http to a loopback host. */
	ORLIXAI_API bool IsSecureOrLoopbackUrl(const FString& Url);
}
