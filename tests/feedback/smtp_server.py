#!/usr/bin/env python3
"""A mail server for the tests, on 127.0.0.1 and a free port chosen by the system.

usage: smtp_server.py OUTDIR [--refuse ADDRESS]... [--tls CERT KEY]

Prints the port on the first line of standard output and serves until standard input
closes. Every mail it takes is written into its own folder OUTDIR/N (N = 1, 2, ...),
which appears whole: envelope (sender, then one recipient a line), raw (the message as
received), subject, from, to (decoded headers), body (the decoded text part, bytes as
sent), attachment-name and attachment (the first attachment, decoded), tls ("yes" when
the mail came over STARTTLS). Recipients named by --refuse get 550. With --tls the
server offers STARTTLS with that certificate.
"""
import asyncio
import email
import email.policy
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP


def write(folder, name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


class Handler:
    def __init__(self, outdir, refused):
        self.outdir = outdir
        self.refused = refused
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        folder = os.path.join(self.outdir, str(self.count))
        part = folder + ".part"
        os.mkdir(part)
        raw = envelope.original_content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        write(part, "envelope", "\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        write(part, "raw", raw)
        write(part, "subject", str(message["subject"] or ""))
        write(part, "from", str(message["from"] or ""))
        write(part, "to", str(message["to"] or ""))
        body = message.get_body(preferencelist=("plain",))
        write(part, "body", body.get_payload(decode=True) if body is not None else b"")
        for attachment in message.iter_attachments():
            write(part, "attachment-name", attachment.get_filename() or "")
            write(part, "attachment", attachment.get_payload(decode=True))
            break
        write(part, "tls", "yes" if session.ssl is not None else "no")
        os.rename(part, folder)
        return "250 Message accepted"


async def serve(outdir, refused, tls):
    handler = Handler(outdir, refused)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, tls_context=tls, require_starttls=False, hostname="localhost"),
        "127.0.0.1",
        0,
    )
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


def main():
    args = sys.argv[1:]
    outdir = args.pop(0)
    refused = set()
    tls = None
    while args:
        option = args.pop(0)
        if option == "--refuse":
            refused.add(args.pop(0))
        elif option == "--tls":
            tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            tls.load_cert_chain(args.pop(0), args.pop(0))
        else:
            sys.exit("unknown option " + option)
    asyncio.run(serve(outdir, refused, tls))


if __name__ == "__main__":
    main()
