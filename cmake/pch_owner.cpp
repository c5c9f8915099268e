// Holds the precompiled header a folder's tests share; never run.
int main()
{
    return 0;
}
