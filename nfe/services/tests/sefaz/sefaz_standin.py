#!/usr/bin/env python3
"""The SEFAZ stand-in of the tests: the local test server of
dfe/tests/fixtures/tls_test_server.py (same arguments; HTTPS on 127.0.0.1,
every request recorded, answers scripted per path) answering, for a path
without a scripted answer, as the tax authority's SOAP 1.2 services do.

Start it with the test PKI's server certificate and --client-ca, so that a
client certificate from the test CA is required.

The answer is computed from the message in the SOAP body: consStatServ (107),
enviNFe (synchronous: 104 with protocol 100 per note; asynchronous: 103 with a
receipt), consReciNFe, consSitNFe (100 for a note it authorised, 101 once
cancelled, else 217) and envEvento (135 per event; 110111 cancels the note).
A request that is not SOAP 1.2 gets 415, an unknown message 500; a request to
a path ending in "/perdida" is served but answered 504, as a lost answer.
"""
import datetime
import itertools
import os
import re
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "..", "dfe", "tests", "fixtures"))
import tls_test_server  # noqa: E402

NS_NFE = "http://www.portalfiscal.inf.br/nfe"
NS_WSDL = NS_NFE + "/wsdl/"
ENVELOPE = ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>'
            '<nfeResultMsg xmlns="%s">%s</nfeResultMsg></soap:Body></soap:Envelope>')
VER_APLIC = "ORV-SEFAZ-TESTE"


def campo(xml, nome):
    m = re.search(r"<(?:\w+:)?%s(?:\s[^>]*)?>([^<]*)</" % nome, xml)
    return m.group(1).strip() if m else ""


def agora():
    tz = datetime.timezone(datetime.timedelta(hours=-3))
    return datetime.datetime.now(tz).replace(microsecond=0).isoformat()


class Sefaz:
    """The authority's memory: authorised notes, receipts and cancellations."""

    def __init__(self):
        self.trava = threading.Lock()
        self.sequencia = itertools.count(1)
        self.notas = {}     # key -> protNFe
        self.recibos = {}   # receipt -> list of protNFe
        self.canceladas = set()

    def protocolo(self, cuf):
        return "%s%s%09d" % (cuf or "35", "1" * 4, next(self.sequencia))

    def status(self, msg):
        return ("NFeStatusServico4",
                '<retConsStatServ versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb>'
                '<verAplic>%s</verAplic><cStat>107</cStat>'
                '<xMotivo>Serviço em Operação</xMotivo><cUF>%s</cUF>'
                '<dhRecbto>%s</dhRecbto><tMed>1</tMed></retConsStatServ>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, campo(msg, "cUF"), agora()))

    def prot_nfe(self, nfe, tp_amb):
        chave = re.search(r'Id="NFe(\d{44})"', nfe).group(1)
        prot = ('<protNFe versao="4.00"><infProt><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<chNFe>%s</chNFe><dhRecbto>%s</dhRecbto><nProt>%s</nProt>'
                '<digVal>%s</digVal><cStat>100</cStat>'
                '<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>'
                % (tp_amb, VER_APLIC, chave, agora(), self.protocolo(chave[:2]),
                   campo(nfe, "DigestValue")))
        self.notas[chave] = prot
        return prot

    def autorizacao(self, msg):
        notas = re.findall(r"<NFe[\s>].*?</NFe>", msg, re.S)
        tp_amb = campo(notas[0], "tpAmb") if notas else "2"
        cuf = campo(notas[0], "cUF") if notas else ""
        prots = [self.prot_nfe(n, tp_amb) for n in notas]
        cabeca = ('<retEnviNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                  % (NS_NFE, tp_amb, VER_APLIC))
        if campo(msg, "indSinc") == "1":
            corpo = ('<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>%s</cUF>'
                     '<dhRecbto>%s</dhRecbto>%s' % (cuf, agora(), "".join(prots)))
        else:
            recibo = "%s%013d" % (cuf or "35", next(self.sequencia))
            self.recibos[recibo] = prots
            corpo = ('<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>'
                     '<cUF>%s</cUF><dhRecbto>%s</dhRecbto><infRec><nRec>%s</nRec>'
                     '<tMed>1</tMed></infRec>' % (cuf, agora(), recibo))
        return "NFeAutorizacao4", cabeca + corpo + "</retEnviNFe>"

    def recibo(self, msg):
        recibo = campo(msg, "nRec")
        prots = self.recibos.get(recibo)
        situacao = ('<cStat>104</cStat><xMotivo>Lote processado</xMotivo>' if prots is not None
                    else '<cStat>106</cStat><xMotivo>Lote não localizado</xMotivo>')
        return ("NFeRetAutorizacao4",
                '<retConsReciNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<nRec>%s</nRec>%s<cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s</retConsReciNFe>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, recibo, situacao, recibo[:2],
                   agora(), "".join(prots or [])))

    def consulta(self, msg):
        chave = campo(msg, "chNFe")
        prot = self.notas.get(chave)
        if prot is None:
            situacao, prot = ("<cStat>217</cStat>"
                              "<xMotivo>Rejeição: NF-e não consta na base de dados da SEFAZ"
                              "</xMotivo>"), ""
        elif chave in self.canceladas:
            situacao = "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
        else:
            situacao = "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
        return ("NFeConsultaProtocolo4",
                '<retConsSitNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '%s<cUF>%s</cUF><dhRecbto>%s</dhRecbto><chNFe>%s</chNFe>%s</retConsSitNFe>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, situacao, chave[:2], agora(), chave,
                   prot))

    def evento(self, msg):
        eventos = re.findall(r"<evento[\s>].*?</evento>", msg, re.S)
        retornos = []
        for ev in eventos:
            chave, tipo = campo(ev, "chNFe"), campo(ev, "tpEvento")
            if tipo == "110111":
                self.canceladas.add(chave)
            retornos.append(
                '<retEvento versao="1.00"><infEvento><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<cOrgao>%s</cOrgao><cStat>135</cStat>'
                '<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>%s</chNFe>'
                '<tpEvento>%s</tpEvento><nSeqEvento>%s</nSeqEvento><dhRegEvento>%s</dhRegEvento>'
                '<nProt>%s</nProt></infEvento></retEvento>'
                % (campo(ev, "tpAmb"), VER_APLIC, campo(ev, "cOrgao"), chave, tipo,
                   campo(ev, "nSeqEvento"), agora(), self.protocolo(chave[:2])))
        return ("NFeRecepcaoEvento4",
                '<retEnvEvento versao="1.00" xmlns="%s"><idLote>%s</idLote><tpAmb>%s</tpAmb>'
                '<verAplic>%s</verAplic><cOrgao>%s</cOrgao><cStat>128</cStat>'
                '<xMotivo>Lote de Evento Processado</xMotivo>%s</retEnvEvento>'
                % (NS_NFE, campo(msg, "idLote"), campo(msg, "tpAmb"), VER_APLIC,
                   campo(msg, "cOrgao"), "".join(retornos)))

    def responder(self, corpo):
        """The SOAP answer for a request body; None for an unknown message."""
        servicos = [("consStatServ", self.status), ("enviNFe", self.autorizacao),
                    ("consReciNFe", self.recibo), ("consSitNFe", self.consulta),
                    ("envEvento", self.evento)]
        for raiz, servico in servicos:
            if re.search(r"<(?:\w+:)?%s[\s>]" % raiz, corpo):
                with self.trava:
                    wsdl, resposta = servico(corpo)
                return ENVELOPE % (NS_WSDL + wsdl, resposta)
        return None


def main():
    sefaz = Sefaz()

    def responder(caminho, cabecalhos, corpo):
        if not cabecalhos.get("Content-Type", "").startswith("application/soap+xml"):
            return 415, "SOAP 1.2 esperado".encode(), "text/plain; charset=utf-8"
        resposta = sefaz.responder(corpo.decode("utf-8", "replace"))
        if resposta is None:
            return 500, "Mensagem desconhecida".encode(), "text/plain; charset=utf-8"
        # A path ending in "/perdida" is served, but its answer never arrives.
        if caminho.endswith("/perdida"):
            return 504, "Resposta perdida".encode(), "text/plain; charset=utf-8"
        return 200, resposta.encode("utf-8"), "application/soap+xml; charset=utf-8"

    tls_test_server.main(responder)


if __name__ == "__main__":
    main()
