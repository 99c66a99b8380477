/*
 * Turns the raw bytes of an HTTP/1.x request head into a request with verb, path, query and
 * headers, and decides how its body is framed. FindHeadEnd is run on a growing buffer until it
 * reports where the head ends; Parse then takes that head, first the request line, then each
 * header line, and last the rules on body length. Nothing is kept between calls: the scan position
 * belongs to the caller. Malformed input is refused rather than repaired, except for broken
 * percent escapes, which stay as literal text.
 */
#include "HttpRequestParser.h"

#include <array>
#include <cstring>
#include <strings.h>

namespace
{
	// The bytes a token may hold, looked up once per byte.
	constexpr std::array<bool, 256> MakeHttpParserTokenBytes()
	{
		std::array<bool, 256> TokenBytes{};
		constexpr std::string_view Punctuation = "!#$%&'*+-.^_`|~";
		for (int32 Byte = 0; Byte < 256; ++Byte)
		{
			const bool bAlphaNumeric = (Byte >= '0' && Byte <= '9') || (Byte >= 'a' && Byte <= 'z') || (Byte >= 'A' && Byte <= 'Z');
			// Blank, colon and comma stay out of the table, and so do bytes from 128 up, which
			// match nothing in the punctuation.
			TokenBytes[Byte] = bAlphaNumeric || Punctuation.find(static_cast<char>(Byte)) != std::string_view::npos;
		}
		return TokenBytes;
	}

	constexpr std::array<bool, 256> HttpParserTokenBytes = MakeHttpParserTokenBytes();

	bool HttpParserEqualsNoCase(std::string_view A, std::string_view B)
	{
		// The sizes are compared first because the views are not null-terminated; strncasecmp then
		// stays inside both.
		return A.size() == B.size() && strncasecmp(A.data(), B.data(), A.size()) == 0;
	}

	int32 HttpParserHexValue(char Ch)
	{
		if (Ch >= '0' && Ch <= '9')
		{
			return Ch - '0';
		}
		if (Ch >= 'a' && Ch <= 'f')
		{
			return Ch - 'a' + 10;
		}
		if (Ch >= 'A' && Ch <= 'F')
		{
			return Ch - 'A' + 10;
		}
		return -1;
	}
}

// Returns the head's length with its blank line, 0 when more bytes are needed, or -1 when the head
// must be refused. InOutScanned starts at 0 and moves on only when 0 or the size limit is reached,
// so each call searches just the new bytes. For "GET / HTTP/1.1\r\n\r\n" the line feeds are at 15
// and 17, and the second one gives 18.
int32 FHttpRequestParser::FindHeadEnd(const std::string& Buffer, int32& InOutScanned)
{
	const int32 Size = static_cast<int32>(std::min<size_t>(Buffer.size(), static_cast<size_t>(MaxHeadBytes)));
	const char* const Data = Buffer.data();
	for (int32 Index = InOutScanned; Index < Size; ++Index)
	{
		const char* const LineFeed = static_cast<const char*>(memchr(Data + Index, '\n', static_cast<size_t>(Size - Index)));
		if (!LineFeed)
		{
			break;
		}
		Index = static_cast<int32>(LineFeed - Data);
		// A line feed without a carriage return before it is refused. Looking back reaches bytes
		// scanned by an earlier call, so a terminator split between two reads is still found.
		if (Index == 0 || Data[Index - 1] != '\r')
		{
			return -1;
		}
		// An empty first line ends the head at once; Parse refuses it as a missing request line.
		if (Index == 1 || (Index >= 3 && Data[Index - 2] == '\n'))
		{
			return Index + 1;
		}
	}
	InOutScanned = Size;
	// Only the first MaxHeadBytes are searched, so a head that has not ended within them is
	// refused even if its end is already in the buffer.
	return Buffer.size() >= static_cast<size_t>(MaxHeadBytes) ? -1 : 0;
}

// Returns Unknown when the request is acceptable, otherwise the status to answer with. OutHead may
// be partly filled on a refusal. Syntax errors in any line win over the framing checks, which run
// only after the last header.
EHttpServerResponseCodes FHttpRequestParser::Parse(std::string_view Head, FHttpRequestHead& OutHead)
{
	constexpr EHttpServerResponseCodes Malformed = EHttpServerResponseCodes::BadRequest;
	size_t LineEnd = Head.find("\r\n");
	bool bHttp10 = false;
	if (LineEnd == std::string_view::npos || !ParseRequestLine(Head.substr(0, LineEnd), OutHead, bHttp10))
	{
		return Malformed;
	}
	// HTTP/1.1 connections persist by default and HTTP/1.0 ones do not; a Connection header below
	// can change either.
	OutHead.bKeepAlive = !bHttp10;

	int32 ContentLengthCount = 0;
	std::string_view ContentLength;
	bool bChunked = false;
	bool bCompressed = false;
	// One slot per header line: the map is not grown header by header.
	OutHead.Request.Headers.Reserve(CountHeaderLines(Head.substr(LineEnd + 2)));
	// The empty line that ends the head makes LineEnd equal Start, which ends the loop.
	for (size_t Start = LineEnd + 2; (LineEnd = Head.find("\r\n", Start)) != std::string_view::npos && LineEnd > Start; Start = LineEnd + 2)
	{
		const std::string_view Line = Head.substr(Start, LineEnd - Start);
		const size_t Colon = Line.find(':');
		const FFieldValueScan Scan = Colon == std::string_view::npos ? FFieldValueScan() : ScanFieldValue(Line.substr(Colon + 1));
		// The name must be a token right up to the colon, so "Host : x" is refused, and so is a
		// folded continuation line, which begins with a blank.
		if (Colon == std::string_view::npos || !IsToken(Line.substr(0, Colon)) || !Scan.bValid)
		{
			return Malformed;
		}
		const std::string_view Name = Line.substr(0, Colon);
		const std::string_view Value = TrimBlanks(Line.substr(Colon + 1));
		if (HttpParserEqualsNoCase(Name, "Content-Length"))
		{
			++ContentLengthCount;
			ContentLength = Value;
		}
		else if (HttpParserEqualsNoCase(Name, "Transfer-Encoding"))
		{
			// Whatever the value, the header's presence is enough: bodies are framed by
			// Content-Length alone.
			bChunked = true;
		}
		else if (HttpParserEqualsNoCase(Name, "Content-Encoding"))
		{
			bCompressed = bCompressed || !HttpParserEqualsNoCase(Value, "identity");
		}
		else if (HttpParserEqualsNoCase(Name, "Connection"))
		{
			// Within one value close wins, so "keep-alive, close" gives false; a value with
			// neither leaves the setting as it was.
			OutHead.bKeepAlive = HasToken(Value, "close") ? false : (OutHead.bKeepAlive || HasToken(Value, "keep-alive"));
		}
		else if (HttpParserEqualsNoCase(Name, "Expect"))
		{
			OutHead.bExpectContinue = HttpParserEqualsNoCase(Value, "100-continue");
		}

		// A token is ASCII: widened as it is.
		TArray<FString>& Values = OutHead.Request.Headers.FindOrAdd(FString(static_cast<int32>(Name.size()), Name.data()));
		// Repeated headers append to the same array: "Accept: a, b" followed by "Accept: c" gives
		// a, b, c. An empty value adds nothing but still leaves the name in the map.
		if (Scan.bAscii && !Scan.bHasComma)
		{
			// One item, already free of blanks at both ends, and ASCII has no other white space a field value may hold.
			if (!Value.empty())
			{
				Values.Add(FString(static_cast<int32>(Value.size()), Value.data()));
			}
			continue;
		}
		TArray<FString> Parts;
		FromUtf8(Value).ParseIntoArray(Parts, TEXT(","), true);
		for (FString& Part : Parts)
		{
			Part.TrimStartAndEndInline();
			// Checked again after trimming: in "a, ,b" the middle piece is a blank, which the
			// split does not count as empty.
			if (!Part.IsEmpty())
			{
				Values.Add(MoveTemp(Part));
			}
		}
	}

	// Two lengths could each frame the body differently for two readers of the same bytes.
	if (ContentLengthCount > 1)
	{
		return Malformed;
	}
	if (bChunked)
	{
		return EHttpServerResponseCodes::LengthRequired;
	}
	if (bCompressed)
	{
		return EHttpServerResponseCodes::UnsupportedMedia;
	}
	if (ContentLengthCount == 1)
	{
		// Eighteen digits always fit in 64 bits, so stoll cannot throw. The digit check also
		// refuses signs and lists such as "5, 5".
		if (ContentLength.empty() || ContentLength.size() > 18 || ContentLength.find_first_not_of("0123456789") != std::string_view::npos)
		{
			return Malformed;
		}
		OutHead.ContentLength = std::stoll(std::string(ContentLength));
		return OutHead.ContentLength > MaxBodyBytes ? EHttpServerResponseCodes::RequestTooLarge : EHttpServerResponseCodes::Unknown;
	}
	const EHttpServerRequestVerbs BodyVerbs = EHttpServerRequestVerbs::VERB_POST | EHttpServerRequestVerbs::VERB_PUT | EHttpServerRequestVerbs::VERB_PATCH;
	// Without a length, a POST, PUT or PATCH gets 411; other verbs are accepted and ContentLength
	// is left untouched.
	return EnumHasAnyFlags(BodyVerbs, OutHead.Request.Verb) ? EHttpServerResponseCodes::LengthRequired : EHttpServerResponseCodes::Unknown;
}

// Splits at the first two spaces only. Any further space lands in the version and fails the exact
// match: "GET /a b HTTP/1.1" yields the version "b HTTP/1.1". A doubled space after the method
// yields an empty target, refused as well.
bool FHttpRequestParser::ParseRequestLine(std::string_view Line, FHttpRequestHead& OutHead, bool& bOutHttp10)
{
	const size_t FirstSpace = Line.find(' ');
	const size_t SecondSpace = FirstSpace == std::string_view::npos ? std::string_view::npos : Line.find(' ', FirstSpace + 1);
	if (SecondSpace == std::string_view::npos)
	{
		return false;
	}
	const std::string_view Method = Line.substr(0, FirstSpace);
	const std::string_view Target = Line.substr(FirstSpace + 1, SecondSpace - FirstSpace - 1);
	const std::string_view Version = Line.substr(SecondSpace + 1);
	if (!IsToken(Method) || (Version != "HTTP/1.1" && Version != "HTTP/1.0") || !ParseTarget(Target, OutHead.Request))
	{
		return false;
	}
	bOutHttp10 = Version == "HTTP/1.0";
	OutHead.Request.Verb = ToVerb(Method);
	// HEAD has no entry in ToVerb, so its verb is VERB_NONE and this flag is what marks it.
	OutHead.bHeadersOnly = Method == "HEAD";
	return true;
}

// Accepts only targets that begin with a slash, so "*" and absolute URLs are refused.
bool FHttpRequestParser::ParseTarget(std::string_view Target, FHttpServerRequest& OutRequest)
{
	if (Target.empty() || Target[0] != '/')
	{
		return false;
	}
	// A blank, a control character, delete or a byte beyond ASCII: or-ed over the target without a branch per byte.
	uint8 NotTarget = 0;
	for (const char Ch : Target)
	{
		const uint8 Byte = static_cast<uint8>(Ch);
		NotTarget |= static_cast<uint8>(Byte <= ' ') | static_cast<uint8>(Byte >= 0x7F);
	}
	if (NotTarget != 0)
	{
		return false;
	}
	const size_t Question = Target.find('?');
	// Split before decoding, so an escaped delimiter stays data: "/a%3Fb?c=1" has the path "/a?b"
	// and one parameter. A plus sign is a space in the query but literal in the path.
	OutRequest.RelativePath = FHttpPath(DecodeUrl(Target.substr(0, Question), false));
	if (Question == std::string_view::npos)
	{
		return true;
	}
	std::string_view Query = Target.substr(Question + 1);
	while (!Query.empty())
	{
		const size_t Ampersand = Query.find('&');
		const std::string_view Pair = Query.substr(0, Ampersand);
		Query = Ampersand == std::string_view::npos ? std::string_view() : Query.substr(Ampersand + 1);
		const size_t Equals = Pair.find('=');
		if (!Pair.empty())
		{
			// Only the first equals sign separates: "a=1&&b&c=x=y" gives a as "1", b as empty and
			// c as "x=y", and the empty pair is skipped.
			const std::string_view Value = Equals == std::string_view::npos ? std::string_view() : Pair.substr(Equals + 1);
			OutRequest.QueryParams.Add(DecodeUrl(Pair.substr(0, Equals), true), DecodeUrl(Value, true));
		}
	}
	return true;
}

EHttpServerRequestVerbs FHttpRequestParser::ToVerb(std::string_view Method)
{
	static const std::pair<std::string_view, EHttpServerRequestVerbs> Verbs[] = {
		{"GET", EHttpServerRequestVerbs::VERB_GET},
		{"POST", EHttpServerRequestVerbs::VERB_POST},
		{"PUT", EHttpServerRequestVerbs::VERB_PUT},
		{"PATCH", EHttpServerRequestVerbs::VERB_PATCH},
		{"DELETE", EHttpServerRequestVerbs::VERB_DELETE},
		{"OPTIONS", EHttpServerRequestVerbs::VERB_OPTIONS},
	};
	for (const auto& [Name, Verb] : Verbs)
	{
		if (Method == Name)
		{
			return Verb;
		}
	}
	// An unknown method is not a parse error. The match is case-sensitive, as HTTP methods are, so
	// "get" ends up here too.
	return EHttpServerRequestVerbs::VERB_NONE;
}

bool FHttpRequestParser::IsToken(std::string_view Text)
{
	bool bAllToken = true;
	for (const char Ch : Text)
	{
		bAllToken &= HttpParserTokenBytes[static_cast<unsigned char>(Ch)];
	}
	// Empty text needs its own test, as the loop would leave it true; this is what refuses a
	// header line that starts with a colon.
	return !Text.empty() && bAllToken;
}

// Gathers in one pass what Parse needs to choose between its fast and slow paths. "gzip, br" comes
// out valid, ASCII and with a comma, so it is split; bytes beyond ASCII are valid but need UTF-8
// conversion.
FHttpRequestParser::FFieldValueScan FHttpRequestParser::ScanFieldValue(std::string_view Text)
{
	// Comparisons or-ed over the whole value, with no branch or table lookup per byte: the compiler checks many
	// bytes at once with them.
	uint8 Control = 0;
	uint8 AllBits = 0;
	uint8 Comma = 0;
	for (const char Ch : Text)
	{
		const uint8 Byte = static_cast<uint8>(Ch);
		// A control character other than tab, or delete.
		Control |= static_cast<uint8>(static_cast<uint8>(Byte < 0x20) & static_cast<uint8>(Byte != '\t')) | static_cast<uint8>(Byte == 0x7F);
		AllBits |= Byte;
		Comma |= static_cast<uint8>(Byte == ',');
	}
	FFieldValueScan Scan;
	Scan.bValid = Control == 0;
	// The top bit of any byte beyond ASCII.
	Scan.bAscii = (AllBits & 0x80) == 0;
	Scan.bHasComma = Comma != 0;
	return Scan;
}

int32 FHttpRequestParser::CountHeaderLines(std::string_view Lines)
{
	int32 Count = 0;
	// Must step through lines as Parse does. The count is an upper bound on map entries, since
	// repeated names share one.
	for (size_t Start = 0, LineEnd; (LineEnd = Lines.find("\r\n", Start)) != std::string_view::npos && LineEnd > Start; Start = LineEnd + 2)
	{
		++Count;
	}
	return Count;
}

// Strips spaces and tabs only. The result points into the caller's bytes, so it lives no longer
// than they do.
std::string_view FHttpRequestParser::TrimBlanks(std::string_view Text)
{
	auto IsBlank = [](char Ch) { return Ch == ' ' || Ch == '\t'; };
	while (!Text.empty() && IsBlank(Text.front()))
	{
		Text.remove_prefix(1);
	}
	while (!Text.empty() && IsBlank(Text.back()))
	{
		Text.remove_suffix(1);
	}
	return Text;
}

// Decodes once, left to right, and never rereads its output: "%2541" becomes "%41", not "A".
FString FHttpRequestParser::DecodeUrl(std::string_view Text, bool bPlusIsSpace)
{
	if (Text.find('%') == std::string_view::npos && (!bPlusIsSpace || Text.find('+') == std::string_view::npos))
	{
		// The target holds printable ASCII only: widened as it is.
		return FString(static_cast<int32>(Text.size()), Text.data());
	}
	std::string Bytes;
	Bytes.reserve(Text.size());
	for (size_t Index = 0; Index < Text.size(); ++Index)
	{
		const char Ch = Text[Index];
		// Both digits must lie inside the text and be hexadecimal; otherwise the percent sign is
		// copied as it is, so "%4" and "%zz" come through unchanged. "%41" gives 4 * 16 + 1 = 65,
		// the letter A.
		const int32 High = Ch == '%' && Index + 2 < Text.size() ? HttpParserHexValue(Text[Index + 1]) : -1;
		const int32 Low = High >= 0 ? HttpParserHexValue(Text[Index + 2]) : -1;
		if (Low >= 0)
		{
			Bytes.push_back(static_cast<char>(High * 16 + Low));
			Index += 2;
		}
		else
		{
			Bytes.push_back(bPlusIsSpace && Ch == '+' ? ' ' : Ch);
		}
	}
	// Converted only after all bytes are collected, as one character may span several escapes:
	// "%C3%A9" is a single letter.
	return FromUtf8(Bytes);
}

bool FHttpRequestParser::IsAscii(std::string_view Text)
{
	uint8 AllBits = 0;
	for (const char Ch : Text)
	{
		AllBits |= static_cast<uint8>(Ch);
	}
	// The top bit of any byte beyond ASCII.
	return (AllBits & 0x80) == 0;
}

FString FHttpRequestParser::FromUtf8(std::string_view Text)
{
	// ASCII, as heads almost always are, reads the same in UTF-16 code units: widened in one step.
	if (IsAscii(Text))
	{
		return FString(static_cast<int32>(Text.size()), Text.data());
	}
	const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
	// Uses the converted length, which can differ from the byte count: the two bytes C3 A9 become
	// one UTF-16 unit.
	return FString(Converted.Length(), Converted.Get());
}

// Compares whole comma-separated items without regard to case: "Upgrade, Close" contains "close",
// but "closed" does not.
bool FHttpRequestParser::HasToken(std::string_view List, std::string_view Token)
{
	while (!List.empty())
	{
		const size_t Comma = List.find(',');
		if (HttpParserEqualsNoCase(TrimBlanks(List.substr(0, Comma)), Token))
		{
			return true;
		}
		List = Comma == std::string_view::npos ? std::string_view() : List.substr(Comma + 1);
	}
	return false;
}
