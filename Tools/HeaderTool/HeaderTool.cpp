// The build's stand-in for the engine's header tool. Reads the reflection markers of a module's headers
// (UENUM with UMETA, UCLASS with GENERATED_BODY, UPROPERTY, UFUNCTION) and writes, for each header that has them,
// "<Header>.generated.h", plus one "<Module>.gen.cpp" that registers the types with the object system.
// Anything it does not understand stops the build with "<file>(<line>): error: ...".
//
//   HeaderTool <Module> <OutputDir> <IncludeRoot>... -- <Header>...
//
// Each header is included from the registration file by its path relative to the first include root that holds it.
// Files are rewritten only when their text changes, so an unchanged header rebuilds nothing.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
	struct FParseError : std::runtime_error
	{
		FParseError(int InLine, const std::string& Message) : std::runtime_error(Message), Line(InLine) {}
		int Line;
	};

	struct FToken
	{
		std::string Text;
		int Line = 0;
		bool bString = false;
	};

	using FMeta = std::vector<std::pair<std::string, std::string>>;

	// One specifier of a marker: a word, a word with a value, or meta=(...).
	struct FSpecifier
	{
		std::string Name;
		std::optional<std::string> Value;
		FMeta Meta;
		int Line = 0;
	};

	struct FEnumerator
	{
		std::string Name;
		long long Value = 0;
		FMeta Meta;
	};

	struct FEnumInfo
	{
		std::string Name;
		std::string UnderlyingType;
		bool bEnumClass = false;
		std::vector<FEnumerator> Enumerators;
		FMeta Meta;
	};

	struct FPropertyInfo
	{
		std::string Name;
		std::vector<std::string> Flags;
		FMeta Meta;
	};

	// A parameter or result type a UFUNCTION may use: its C++ type and the property class that carries it.
	struct FScriptType
	{
		std::string CppType;
		std::string PropertyClass;
	};

	struct FParameterInfo
	{
		FScriptType Type;
		std::string Name;
	};

	struct FFunctionInfo
	{
		std::string Name;
		// Empty CppType: no result.
		FScriptType Result;
		std::vector<FParameterInfo> Parameters;
		std::vector<std::string> Flags;
		FMeta Meta;
	};

	struct FClassInfo
	{
		std::string Name;
		std::string Super;
		std::vector<std::string> Flags;
		std::string ConfigName;
		FMeta Meta;
		std::vector<FPropertyInfo> Properties;
		std::vector<FFunctionInfo> Functions;
		int BodyLine = 0;
		// Whether the class declares a constructor of its own; else the generated code declares and defines the default one.
		bool bDeclaresConstructor = false;
	};

	struct FHeaderInfo
	{
		fs::path Path;
		std::string IncludePath;
		std::vector<FEnumInfo> Enums;
		std::vector<FClassInfo> Classes;
	};

	std::string ReadFile(const fs::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		if (!In)
		{
			throw FParseError(0, "cannot read the file");
		}
		std::stringstream Buffer;
		Buffer << In.rdbuf();
		return Buffer.str();
	}

	// Splits C++ text into identifiers, numbers, string literals and single punctuation characters, dropping
	// comments and preprocessor lines.
	std::vector<FToken> Tokenize(const std::string& Text)
	{
		std::vector<FToken> Tokens;
		int Line = 1;
		bool bLineStart = true;
		for (size_t Index = 0; Index < Text.size();)
		{
			const char Char = Text[Index];
			if (Char == '\n')
			{
				++Line;
				++Index;
				bLineStart = true;
				continue;
			}
			if (std::isspace(static_cast<unsigned char>(Char)))
			{
				++Index;
				continue;
			}
			if (bLineStart && Char == '#')
			{
				while (Index < Text.size() && !(Text[Index] == '\n' && Text[Index - 1] != '\\'))
				{
					Line += Text[Index] == '\n' ? 1 : 0;
					++Index;
				}
				continue;
			}
			bLineStart = false;
			if (Text.compare(Index, 2, "//") == 0)
			{
				Index = Text.find('\n', Index);
				Index = Index == std::string::npos ? Text.size() : Index;
				continue;
			}
			if (Text.compare(Index, 2, "/*") == 0)
			{
				const size_t End = Text.find("*/", Index + 2);
				if (End == std::string::npos)
				{
					throw FParseError(Line, "unterminated comment");
				}
				for (size_t Inner = Index; Inner < End; ++Inner)
				{
					Line += Text[Inner] == '\n' ? 1 : 0;
				}
				Index = End + 2;
				continue;
			}
			if (Char == '"')
			{
				std::string Value;
				size_t Inner = Index + 1;
				for (; Inner < Text.size() && Text[Inner] != '"'; ++Inner)
				{
					if (Text[Inner] == '\\' && Inner + 1 < Text.size())
					{
						++Inner;
					}
					if (Text[Inner] == '\n')
					{
						throw FParseError(Line, "line break inside a string literal");
					}
					Value += Text[Inner];
				}
				Tokens.push_back({Value, Line, true});
				Index = Inner + 1;
				continue;
			}
			if (std::isalnum(static_cast<unsigned char>(Char)) || Char == '_')
			{
				size_t End = Index;
				while (End < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[End])) || Text[End] == '_'))
				{
					++End;
				}
				Tokens.push_back({Text.substr(Index, End - Index), Line, false});
				Index = End;
				continue;
			}
			Tokens.push_back({std::string(1, Char), Line, false});
			++Index;
		}
		return Tokens;
	}

	class FHeaderParser
	{
	public:
		explicit FHeaderParser(std::vector<FToken> InTokens) : Tokens(std::move(InTokens)) {}

		void Parse(FHeaderInfo& Out)
		{
			for (Position = 0; Position < Tokens.size(); ++Position)
			{
				const FToken& Token = Tokens[Position];
				if (Token.bString)
				{
					continue;
				}
				if (Token.Text == "UENUM")
				{
					Out.Enums.push_back(ParseEnum());
				}
				else if (Token.Text == "UCLASS")
				{
					Out.Classes.push_back(ParseClass());
				}
				else if (Token.Text == "UPROPERTY" || Token.Text == "UFUNCTION" || Token.Text == "GENERATED_BODY" || Token.Text == "UMETA")
				{
					throw FParseError(Token.Line, Token.Text + " outside a UCLASS or UENUM");
				}
				else if (Token.Text == "USTRUCT" || Token.Text == "UINTERFACE" || Token.Text == "UDELEGATE" || Token.Text == "GENERATED_UCLASS_BODY")
				{
					throw FParseError(Token.Line, Token.Text + " is not supported by the header tool yet");
				}
			}
		}

	private:
		const FToken& Peek(size_t Ahead = 0) const
		{
			if (Position + Ahead >= Tokens.size())
			{
				throw FParseError(Tokens.empty() ? 0 : Tokens.back().Line, "unexpected end of the header");
			}
			return Tokens[Position + Ahead];
		}

		const FToken& Next()
		{
			const FToken& Token = Peek();
			++Position;
			return Token;
		}

		void Expect(const std::string& Text)
		{
			const FToken& Token = Next();
			if (Token.bString || Token.Text != Text)
			{
				throw FParseError(Token.Line, "expected '" + Text + "' but found '" + Token.Text + "'");
			}
		}

		bool Accept(const std::string& Text)
		{
			if (!Peek().bString && Peek().Text == Text)
			{
				++Position;
				return true;
			}
			return false;
		}

		std::string Identifier()
		{
			const FToken& Token = Next();
			if (Token.bString || !(std::isalpha(static_cast<unsigned char>(Token.Text[0])) || Token.Text[0] == '_'))
			{
				throw FParseError(Token.Line, "expected a name but found '" + Token.Text + "'");
			}
			return Token.Text;
		}

		// A value of a specifier: a string, a word or a number, possibly with a sign.
		std::string Value()
		{
			std::string Sign = Accept("-") ? "-" : "";
			const FToken& Token = Next();
			if (!Token.bString && !std::isalnum(static_cast<unsigned char>(Token.Text[0])) && Token.Text[0] != '_')
			{
				throw FParseError(Token.Line, "expected a value but found '" + Token.Text + "'");
			}
			return Sign + Token.Text;
		}

		FMeta MetaList()
		{
			FMeta Meta;
			Expect("(");
			while (!Accept(")"))
			{
				const std::string Key = Identifier();
				Meta.push_back({Key, Accept("=") ? Value() : std::string("true")});
				if (!Accept(","))
				{
					Expect(")");
					break;
				}
			}
			return Meta;
		}

		// The parenthesised specifier list after a marker.
		std::vector<FSpecifier> Specifiers()
		{
			std::vector<FSpecifier> Result;
			Expect("(");
			while (!Accept(")"))
			{
				FSpecifier Specifier;
				Specifier.Line = Peek().Line;
				Specifier.Name = Identifier();
				if (Specifier.Name == "meta")
				{
					Expect("=");
					Specifier.Meta = MetaList();
				}
				else if (Accept("="))
				{
					Specifier.Value = Value();
				}
				Result.push_back(Specifier);
				if (!Accept(","))
				{
					Expect(")");
					break;
				}
			}
			return Result;
		}

		static bool SameWord(const std::string& A, const char* B)
		{
			const std::string Other(B);
			if (A.size() != Other.size())
			{
				return false;
			}
			for (size_t Index = 0; Index < A.size(); ++Index)
			{
				if (std::tolower(static_cast<unsigned char>(A[Index])) != std::tolower(static_cast<unsigned char>(Other[Index])))
				{
					return false;
				}
			}
			return true;
		}

		FEnumInfo ParseEnum()
		{
			++Position;
			FEnumInfo Enum;
			for (const FSpecifier& Specifier : Specifiers())
			{
				if (Specifier.Name == "meta")
				{
					Enum.Meta.insert(Enum.Meta.end(), Specifier.Meta.begin(), Specifier.Meta.end());
				}
				else if (SameWord(Specifier.Name, "BlueprintType") && !Specifier.Value)
				{
					Enum.Meta.push_back({"BlueprintType", "true"});
				}
				else
				{
					throw FParseError(Specifier.Line, "unknown UENUM specifier '" + Specifier.Name + "'");
				}
			}
			Expect("enum");
			Enum.bEnumClass = Accept("class");
			Enum.Name = Identifier();
			if (Accept(":"))
			{
				Enum.UnderlyingType = Identifier();
			}
			Expect("{");
			long long NextValue = 0;
			while (!Accept("}"))
			{
				FEnumerator Enumerator;
				Enumerator.Name = Identifier();
				Enumerator.Value = NextValue;
				if (Accept("="))
				{
					const int Line = Peek().Line;
					const std::string Text = Value();
					try
					{
						size_t Used = 0;
						Enumerator.Value = std::stoll(Text, &Used, 0);
						if (Used != Text.size())
						{
							throw std::invalid_argument(Text);
						}
					}
					catch (const std::exception&)
					{
						throw FParseError(Line, "enumerator values must be integer literals, not '" + Text + "'");
					}
				}
				if (Accept("UMETA"))
				{
					for (const FSpecifier& Specifier : Specifiers())
					{
						if (Specifier.Name == "meta" || !Specifier.Value.has_value())
						{
							Enumerator.Meta.push_back({Specifier.Name, Specifier.Value.value_or("true")});
						}
						else
						{
							Enumerator.Meta.push_back({Specifier.Name, *Specifier.Value});
						}
					}
				}
				NextValue = Enumerator.Value + 1;
				Enum.Enumerators.push_back(Enumerator);
				if (!Accept(","))
				{
					Expect("}");
					break;
				}
			}
			Expect(";");
			--Position;
			return Enum;
		}

		FClassInfo ParseClass()
		{
			const int MarkerLine = Peek().Line;
			++Position;
			FClassInfo Class;
			for (const FSpecifier& Specifier : Specifiers())
			{
				if (Specifier.Name == "meta")
				{
					Class.Meta.insert(Class.Meta.end(), Specifier.Meta.begin(), Specifier.Meta.end());
				}
				else if (SameWord(Specifier.Name, "config") && Specifier.Value)
				{
					Class.ConfigName = *Specifier.Value;
					Class.Flags.push_back("CLASS_Config");
				}
				else if (SameWord(Specifier.Name, "defaultconfig") && !Specifier.Value)
				{
					Class.Flags.push_back("CLASS_DefaultConfig");
				}
				else if (SameWord(Specifier.Name, "Abstract") && !Specifier.Value)
				{
					Class.Flags.push_back("CLASS_Abstract");
				}
				else if (SameWord(Specifier.Name, "MinimalAPI") && !Specifier.Value)
				{
					Class.Flags.push_back("CLASS_MinimalAPI");
				}
				else
				{
					throw FParseError(Specifier.Line, "unknown UCLASS specifier '" + Specifier.Name + "'");
				}
			}
			Expect("class");
			Class.Name = Identifier();
			if (Class.Name.size() > 4 && Class.Name.compare(Class.Name.size() - 4, 4, "_API") == 0)
			{
				Class.Name = Identifier();
			}
			Expect(":");
			Expect("public");
			Class.Super = Identifier();
			Expect("{");
			int Depth = 1;
			while (Depth > 0)
			{
				const FToken& Token = Next();
				if (Token.bString)
				{
					continue;
				}
				if (Token.Text == "{")
				{
					++Depth;
				}
				else if (Token.Text == "}")
				{
					--Depth;
				}
				else if (Depth == 1 && Token.Text == Class.Name && !Peek().bString && Peek().Text == "(")
				{
					Class.bDeclaresConstructor = true;
				}
				else if (Token.Text == "GENERATED_BODY")
				{
					if (Class.BodyLine != 0)
					{
						throw FParseError(Token.Line, "a second GENERATED_BODY in " + Class.Name);
					}
					Expect("(");
					Expect(")");
					Class.BodyLine = Token.Line;
				}
				else if (Token.Text == "UPROPERTY")
				{
					if (Depth != 1)
					{
						throw FParseError(Token.Line, "UPROPERTY inside a nested scope of " + Class.Name);
					}
					--Position;
					Class.Properties.push_back(ParseProperty());
				}
				else if (Token.Text == "UFUNCTION")
				{
					if (Depth != 1)
					{
						throw FParseError(Token.Line, "UFUNCTION inside a nested scope of " + Class.Name);
					}
					--Position;
					Class.Functions.push_back(ParseFunction());
				}
				else if (Token.Text == "UENUM" || Token.Text == "UCLASS" || Token.Text == "USTRUCT")
				{
					throw FParseError(Token.Line, Token.Text + " inside " + Class.Name + " is not supported by the header tool yet");
				}
			}
			if (Class.BodyLine == 0)
			{
				throw FParseError(MarkerLine, Class.Name + " has no GENERATED_BODY()");
			}
			--Position;
			return Class;
		}

		FPropertyInfo ParseProperty()
		{
			++Position;
			FPropertyInfo Property;
			for (const FSpecifier& Specifier : Specifiers())
			{
				if (Specifier.Name == "meta")
				{
					Property.Meta.insert(Property.Meta.end(), Specifier.Meta.begin(), Specifier.Meta.end());
				}
				else if (SameWord(Specifier.Name, "Category") && Specifier.Value)
				{
					Property.Meta.push_back({"Category", *Specifier.Value});
				}
				else if (SameWord(Specifier.Name, "EditAnywhere") && !Specifier.Value)
				{
					Property.Flags.push_back("CPF_Edit");
				}
				else if (SameWord(Specifier.Name, "VisibleAnywhere") && !Specifier.Value)
				{
					Property.Flags.push_back("CPF_Edit");
					Property.Flags.push_back("CPF_EditConst");
				}
				else if (SameWord(Specifier.Name, "config") && !Specifier.Value)
				{
					Property.Flags.push_back("CPF_Config");
				}
				else if (SameWord(Specifier.Name, "Transient") && !Specifier.Value)
				{
					Property.Flags.push_back("CPF_Transient");
				}
				else
				{
					throw FParseError(Specifier.Line, "unknown UPROPERTY specifier '" + Specifier.Name + "'");
				}
			}
			// The declaration runs to ';': the name is the last word before '=', '{', '[', ':' or ';'.
			std::string LastWord;
			int Line = Peek().Line;
			while (true)
			{
				const FToken& Token = Next();
				if (!Token.bString && (Token.Text == "[" || Token.Text == ":" || Token.Text == "("))
				{
					const bool bScope = Token.Text == ":" && !Peek().bString && Peek().Text == ":";
					if (!bScope)
					{
						throw FParseError(Token.Line, "only plain member declarations can be UPROPERTYs (no arrays, bit-fields or functions)");
					}
					++Position;
					continue;
				}
				if (!Token.bString && (Token.Text == "=" || Token.Text == "{" || Token.Text == ";"))
				{
					--Position;
					break;
				}
				LastWord = Token.bString ? std::string() : Token.Text;
			}
			if (LastWord.empty() || !(std::isalpha(static_cast<unsigned char>(LastWord[0])) || LastWord[0] == '_'))
			{
				throw FParseError(Line, "cannot read the name of the property");
			}
			Property.Name = LastWord;
			int Depth = 0;
			while (true)
			{
				const FToken& Token = Next();
				if (Token.bString)
				{
					continue;
				}
				Depth += Token.Text == "{" || Token.Text == "(" ? 1 : 0;
				Depth -= Token.Text == "}" || Token.Text == ")" ? 1 : 0;
				if (Depth == 0 && Token.Text == ";")
				{
					break;
				}
			}
			return Property;
		}

		// The types a script may pass and receive: strings, booleans and 32-bit integers.
		static std::optional<FScriptType> ScriptType(const std::string& Word)
		{
			if (Word == "FString")
			{
				return FScriptType{"FString", "FStrProperty"};
			}
			if (Word == "bool")
			{
				return FScriptType{"bool", "FBoolProperty"};
			}
			if (Word == "int32")
			{
				return FScriptType{"int32", "FIntProperty"};
			}
			return std::nullopt;
		}

		// One parameter: "FString Name", "const FString& Name", "bool Name" or "int32 Name" (const allowed).
		FParameterInfo ParseParameter(const std::string& FunctionName)
		{
			const int Line = Peek().Line;
			const bool bConst = Accept("const");
			const std::string TypeWord = Identifier();
			const std::optional<FScriptType> Type = ScriptType(TypeWord);
			if (!Type)
			{
				throw FParseError(Line, "parameter type '" + TypeWord + "' of UFUNCTION " + FunctionName + " is not supported (FString, bool or int32)");
			}
			if (Accept("&") && !bConst)
			{
				throw FParseError(Line, "UFUNCTION " + FunctionName + " takes parameters by value or const reference only");
			}
			if (Accept("*") || Accept("&"))
			{
				throw FParseError(Line, "UFUNCTION " + FunctionName + " takes parameters by value or const reference only");
			}
			FParameterInfo Parameter{*Type, Identifier()};
			if (!Peek().bString && Peek().Text == "=")
			{
				throw FParseError(Line, "default arguments of UFUNCTION " + FunctionName + " are not supported");
			}
			return Parameter;
		}

		FFunctionInfo ParseFunction()
		{
			++Position;
			FFunctionInfo Function;
			Function.Flags = {"FUNC_Final", "FUNC_Native", "FUNC_Public"};
			for (const FSpecifier& Specifier : Specifiers())
			{
				if (Specifier.Name == "meta")
				{
					Function.Meta.insert(Function.Meta.end(), Specifier.Meta.begin(), Specifier.Meta.end());
				}
				else if (SameWord(Specifier.Name, "Category") && Specifier.Value)
				{
					Function.Meta.push_back({"Category", *Specifier.Value});
				}
				else if (SameWord(Specifier.Name, "BlueprintCallable") && !Specifier.Value)
				{
					Function.Flags.push_back("FUNC_BlueprintCallable");
				}
				else
				{
					throw FParseError(Specifier.Line, "unknown UFUNCTION specifier '" + Specifier.Name + "'");
				}
			}
			const int Line = Peek().Line;
			const std::string ResultWord = Identifier();
			if (ResultWord != "void")
			{
				const std::optional<FScriptType> Result = ScriptType(ResultWord);
				if (!Result)
				{
					throw FParseError(Line, "UFUNCTION result type '" + ResultWord + "' is not supported (void, FString, bool or int32)");
				}
				Function.Result = *Result;
			}
			Function.Name = Identifier();
			Expect("(");
			if (!Accept(")"))
			{
				if (Peek().Text == "void" && !Peek().bString && Peek(1).Text == ")")
				{
					Position += 2;
				}
				else
				{
					do
					{
						Function.Parameters.push_back(ParseParameter(Function.Name));
					} while (Accept(","));
					Expect(")");
				}
			}
			Accept("const");
			if (Accept("{"))
			{
				for (int Depth = 1; Depth > 0;)
				{
					const FToken& Token = Next();
					Depth += !Token.bString && Token.Text == "{" ? 1 : 0;
					Depth -= !Token.bString && Token.Text == "}" ? 1 : 0;
				}
			}
			else if (!Accept(";"))
			{
				throw FParseError(Peek().Line, "UFUNCTION " + Function.Name + " must end with ';' or a body, not '" + Peek().Text + "'");
			}
			return Function;
		}

		std::vector<FToken> Tokens;
		size_t Position = 0;
	};

	std::string CppString(const std::string& Text)
	{
		std::string Out = "TEXT(\"";
		for (const char Char : Text)
		{
			if (Char == '"' || Char == '\\')
			{
				Out += '\\';
			}
			Out += Char;
		}
		return Out + "\")";
	}

	std::string JoinFlags(const std::vector<std::string>& Flags, const char* Empty)
	{
		std::string Out;
		for (const std::string& Flag : Flags)
		{
			Out += (Out.empty() ? "" : " | ") + Flag;
		}
		return Out.empty() ? Empty : Out;
	}

	std::string FileId(const FHeaderInfo& Header)
	{
		std::string Id = "FID_" + Header.IncludePath;
		for (char& Char : Id)
		{
			Char = std::isalnum(static_cast<unsigned char>(Char)) ? Char : '_';
		}
		return Id;
	}

	std::string GeneratedHeader(const FHeaderInfo& Header, const std::string& Module)
	{
		std::string Api = Module;
		for (char& Char : Api)
		{
			Char = static_cast<char>(std::toupper(static_cast<unsigned char>(Char)));
		}
		Api += "_API";
		std::ostringstream Out;
		Out << "// Generated by the header tool from " << Header.IncludePath << ". Do not edit.\n#pragma once\n\n#include \"UObject/Class.h\"\n#include \"UObject/ObjectMacros.h\"\n\n";
		if (Header.Classes.size() > 1)
		{
			throw FParseError(Header.Classes[1].BodyLine, "one UCLASS per header");
		}
		const std::string Id = FileId(Header);
		Out << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << Id << "\n\n";

		for (const FClassInfo& Class : Header.Classes)
		{
			// CLASS_Native is left to the making of the class object (every class made from C++ gets it there), so
			// the body names only the flags the engine's generated body names.
			std::vector<std::string> Flags = Class.Flags;
			Flags.push_back("CLASS_Intrinsic");
			Out << "class " << Class.Name << ";\n";
			Out << "#define " << Id << "_GENERATED_BODY \\\n\tDECLARE_CLASS_INTRINSIC(" << Class.Name << ", " << Class.Super << ", " << JoinFlags(Flags, "CLASS_None")
				<< ", TEXT(\"/Script/" << Module << "\")) \\\n" << (Class.bDeclaresConstructor ? "" : "\t" + Class.Name + "(); \\\n");
			for (const FFunctionInfo& Function : Class.Functions)
			{
				Out << "\tDECLARE_FUNCTION(exec" << Function.Name << "); \\\n";
			}
			Out << "private:\n\n";
		}
		for (const FEnumInfo& Enum : Header.Enums)
		{
			if (Enum.bEnumClass)
			{
				Out << "enum class " << Enum.Name << (Enum.UnderlyingType.empty() ? "" : " : " + Enum.UnderlyingType) << ";\n";
				Out << "template <>\n" << Api << " UEnum* StaticEnum<" << Enum.Name << ">();\n\n";
			}
		}
		return Out.str();
	}

	void WriteMetaCalls(std::ostringstream& Out, const char* Target, const FMeta& Meta, const std::string& Indent, const std::string& IndexArgument = std::string())
	{
		for (const auto& [Key, Value] : Meta)
		{
			Out << Indent << Target << "->SetMetaData(TEXT(\"" << Key << "\"), " << CppString(Value) << IndexArgument << ");\n";
		}
	}

	// The thunk of a UFUNCTION: reads the parameters from the frame in order and calls the member function.
	void WriteThunk(std::ostringstream& Out, const FClassInfo& Class, const FFunctionInfo& Function)
	{
		Out << "DEFINE_FUNCTION(" << Class.Name << "::exec" << Function.Name << ")\n{\n";
		std::string Arguments;
		for (const FParameterInfo& Parameter : Function.Parameters)
		{
			const std::string Local = "Z_Param_" + Parameter.Name;
			Out << "\t" << Parameter.Type.CppType << " " << Local << "{};\n";
			Out << "\tStack.StepCompiledIn<" << Parameter.Type.PropertyClass << ">(&" << Local << ");\n";
			Arguments += (Arguments.empty() ? "" : ", ") + Local;
		}
		if (Function.Parameters.empty())
		{
			Out << "\tstatic_cast<void>(Stack);\n";
		}
		const std::string Call = "static_cast<" + Class.Name + "*>(Context)->" + Function.Name + "(" + Arguments + ")";
		if (Function.Result.CppType.empty())
		{
			Out << "\tstatic_cast<void>(RESULT_PARAM);\n\t" << Call << ";\n}\n\n";
		}
		else
		{
			Out << "\t*static_cast<" << Function.Result.CppType << "*>(RESULT_PARAM) = " << Call << ";\n}\n\n";
		}
	}

	// The registration of a UFUNCTION in its class: the function object, its parameters and its result.
	void WriteFunctionRegistration(std::ostringstream& Out, const FClassInfo& Class, const FFunctionInfo& Function)
	{
		Out << "\t{\n\t\tUFunction* Function = UE::CoreUObject::AddNativeFunction(Class, TEXT(\"" << Function.Name << "\"), &" << Class.Name << "::exec"
			<< Function.Name << ", EFunctionFlags(" << JoinFlags(Function.Flags, "FUNC_None") << "));\n";
		for (const FParameterInfo& Parameter : Function.Parameters)
		{
			Out << "\t\tUE::CoreUObject::AddNativeParameter<" << Parameter.Type.CppType << ">(Function, TEXT(\"" << Parameter.Name << "\"), CPF_None);\n";
		}
		if (!Function.Result.CppType.empty())
		{
			Out << "\t\tUE::CoreUObject::AddNativeParameter<" << Function.Result.CppType << ">(Function, TEXT(\"ReturnValue\"), CPF_OutParm | CPF_ReturnParm);\n";
		}
		WriteMetaCalls(Out, "Function", Function.Meta, "\t\t");
		Out << "\t\tFunction->StaticLink();\n\t}\n";
	}

	std::string Registration(const std::vector<FHeaderInfo>& Headers, const std::string& Module)
	{
		std::ostringstream Out;
		Out << "// Generated by the header tool: the reflection of the module " << Module << ". Do not edit.\n\n";
		for (const FHeaderInfo& Header : Headers)
		{
			Out << "#include \"" << Header.IncludePath << "\"\n";
		}
		Out << "#include \"UObject/Class.h\"\n#include \"UObject/IntrinsicReflection.h\"\n#include \"UObject/Stack.h\"\n\n";
		for (const FHeaderInfo& Header : Headers)
		{
			for (const FEnumInfo& Enum : Header.Enums)
			{
				if (!Enum.bEnumClass)
				{
					throw FParseError(0, "UENUM " + Enum.Name + " must be an enum class");
				}
				Out << "template <>\nUEnum* StaticEnum<" << Enum.Name << ">()\n{\n\tstatic UEnum* Enum = []() {\n";
				Out << "\t\tUEnum* Made = UE::CoreUObject::Private::MakeIntrinsicEnum(TEXT(\"/Script/" << Module << "\"), TEXT(\"" << Enum.Name << "\"), TEXT(\""
					<< Enum.Name << "\"), UEnum::ECppForm::EnumClass, {";
				for (size_t Index = 0; Index < Enum.Enumerators.size(); ++Index)
				{
					Out << (Index ? ", " : "") << "{TEXT(\"" << Enum.Enumerators[Index].Name << "\"), " << Enum.Enumerators[Index].Value << "}";
				}
				Out << "});\n";
				WriteMetaCalls(Out, "Made", Enum.Meta, "\t\t");
				for (size_t Index = 0; Index < Enum.Enumerators.size(); ++Index)
				{
					WriteMetaCalls(Out, "Made", Enum.Enumerators[Index].Meta, "\t\t", ", " + std::to_string(Index));
				}
				Out << "\t\treturn Made;\n\t}();\n\treturn Enum;\n}\n";
				Out << "static UE::CoreUObject::Private::FDeferredRegistration GRegisterEnum" << Enum.Name << "([]() -> UObject* { return StaticEnum<" << Enum.Name
					<< ">(); });\n\n";
			}
			for (const FClassInfo& Class : Header.Classes)
			{
				if (!Class.bDeclaresConstructor)
				{
					Out << Class.Name << "::" << Class.Name << "() = default;\n\n";
				}
				for (const FFunctionInfo& Function : Class.Functions)
				{
					WriteThunk(Out, Class, Function);
				}
				Out << "IMPLEMENT_CORE_INTRINSIC_CLASS(" << Class.Name << ", " << Class.Super << ", {\n";
				if (!Class.ConfigName.empty())
				{
					Out << "\tClass->ClassConfigName = FName(TEXT(\"" << Class.ConfigName << "\"));\n";
				}
				WriteMetaCalls(Out, "Class", Class.Meta, "\t");
				for (const FPropertyInfo& Property : Class.Properties)
				{
					Out << "\t{\n\t\tFProperty* Property = UE::CoreUObject::AddNativeProperty(Class, TEXT(\"" << Property.Name << "\"), &" << Class.Name << "::"
						<< Property.Name << ", " << JoinFlags(Property.Flags, "CPF_None") << ");\n";
					WriteMetaCalls(Out, "Property", Property.Meta, "\t\t");
					Out << "\t}\n";
				}
				for (const FFunctionInfo& Function : Class.Functions)
				{
					WriteFunctionRegistration(Out, Class, Function);
				}
				Out << "})\n\n";
			}
		}
		return Out.str();
	}

	void WriteIfChanged(const fs::path& Path, const std::string& Text)
	{
		std::ifstream In(Path, std::ios::binary);
		if (In)
		{
			std::stringstream Existing;
			Existing << In.rdbuf();
			if (Existing.str() == Text)
			{
				return;
			}
		}
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Text;
		if (!Out)
		{
			throw std::runtime_error("cannot write " + Path.string());
		}
	}
}

int main(int Argc, char** Argv)
{
	if (Argc < 4)
	{
		std::cerr << "usage: HeaderTool <Module> <OutputDir> <IncludeRoot>... -- <Header>...\n";
		return 2;
	}
	const std::string Module = Argv[1];
	const fs::path OutputDir = Argv[2];
	std::vector<fs::path> Roots;
	int Arg = 3;
	for (; Arg < Argc && std::string(Argv[Arg]) != "--"; ++Arg)
	{
		Roots.push_back(fs::weakly_canonical(Argv[Arg]));
	}
	std::vector<FHeaderInfo> Reflected;
	for (++Arg; Arg < Argc; ++Arg)
	{
		FHeaderInfo Header;
		Header.Path = fs::weakly_canonical(Argv[Arg]);
		try
		{
			const std::string Text = ReadFile(Header.Path);
			if (Text.find("UCLASS") == std::string::npos && Text.find("UENUM") == std::string::npos && Text.find("UPROPERTY") == std::string::npos
				&& Text.find("UFUNCTION") == std::string::npos && Text.find("USTRUCT") == std::string::npos)
			{
				continue;
			}
			FHeaderParser(Tokenize(Text)).Parse(Header);
			if (Header.Enums.empty() && Header.Classes.empty())
			{
				continue;
			}
			for (const fs::path& Root : Roots)
			{
				const fs::path Relative = Header.Path.lexically_relative(Root);
				if (!Relative.empty() && *Relative.begin() != "..")
				{
					Header.IncludePath = Relative.generic_string();
					break;
				}
			}
			if (Header.IncludePath.empty())
			{
				throw FParseError(0, "the header is under none of the include roots");
			}
			fs::create_directories(OutputDir);
			WriteIfChanged(OutputDir / (Header.Path.stem().string() + ".generated.h"), GeneratedHeader(Header, Module));
			Reflected.push_back(Header);
		}
		catch (const FParseError& Error)
		{
			std::cerr << Header.Path.string() << "(" << Error.Line << "): error: " << Error.what() << "\n";
			return 1;
		}
	}
	try
	{
		fs::create_directories(OutputDir);
		WriteIfChanged(OutputDir / (Module + ".gen.cpp"), Registration(Reflected, Module));
	}
	catch (const std::exception& Error)
	{
		std::cerr << "HeaderTool: error: " << Error.what() << "\n";
		return 1;
	}
	return 0;
}
