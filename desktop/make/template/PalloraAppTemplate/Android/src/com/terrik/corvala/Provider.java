package com.terrik.corvala;

@androidInterAppCommunicationStartTag@
// The file provider that hands e-mail attachments to the mail app.
public class Provider extends android.support.v4.content.FileProvider
{
}
@androidInterAppCommunicationEndTag@
