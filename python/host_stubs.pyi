
# What the package offers a Python host beside the library's classes (appended to
# the generated stubs by the build).

class NoSuchMemberError(Error, AttributeError):
    """Error 438: the object has no such member; also an AttributeError."""

def decode(data: bytes, codepage: int | str | None = None) -> str: ...
def encode(text: str, codepage: int | str | None = None, errors: str = "strict") -> bytes: ...
